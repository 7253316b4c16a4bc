#pragma once

#include <string>

#include <gtest/gtest.h>

// Names a parameterised test after its case's name field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};
