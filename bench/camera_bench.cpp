// The camera's cached matrix against the floors and the cache-less
// alternative it is meant to beat, run side by side in one process. Each
// pair's median times are printed as ratios at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "camera/vistrel.h"
#include "math/matrix.h"
#include "support/cache_property.h"

namespace {

constexpr std::size_t kCount = 64;  // a power of two, so the index wraps with a mask

// Varied values, so that no result can be folded into a constant.
std::vector<CameraValues> MakeValues() {
    std::vector<CameraValues> values;
    for (std::size_t i = 0; i < kCount; ++i) {
        const auto f = static_cast<float>(i);
        values.push_back({f * 3.5F - 400, 250 - f * 1.25F, 400 + f, 300 - f * 0.5F,
                          0.25F + f * 0.01F, f * 0.037F - 4});
    }
    return values;
}

const std::vector<CameraValues> kValues = MakeValues();

// What a library without a cache computes every frame: the same four
// transforms, built and multiplied in single precision by glm (column
// vectors, so the factor applied first stands rightmost).
glm::mat4 GlmComposition(const CameraValues& v) {
    const glm::mat4 identity(1.0F);
    const glm::mat4 toCenter = glm::translate(identity, glm::vec3(v.centerX, v.centerY, 0));
    const glm::mat4 turn = glm::rotate(identity, v.rotation, glm::vec3(0, 0, 1));
    const glm::mat4 magnify = glm::scale(identity, glm::vec3(v.zoom, v.zoom, 1));
    const glm::mat4 fromPosition =
        glm::translate(identity, glm::vec3(-v.positionX, -v.positionY, 0));
    return toCenter * turn * magnify * fromPosition;
}

std::array<float, 16> Elements(const Matrix& m) {
    std::array<float, 16> e{};
    m.ToArray(e.data());
    return e;
}

// Both sides must compute the same transform, or a fast wrong answer wins.
// Float rounding is judged against the matrix's largest element, which the
// translation terms, sums of products of hundreds, usually are.
bool Agree(const std::array<float, 16>& ours, const float* theirs, const char** why) {
    float largest = 1.0F;
    for (std::size_t i = 0; i < 16; ++i) {
        largest = std::max({largest, std::abs(ours[i]), std::abs(theirs[i])});
    }
    for (std::size_t i = 0; i < 16; ++i) {
        if (std::abs(ours[i] - theirs[i]) > 1e-5F * largest) {
            *why = "the two sides compute different matrices";
            return false;
        }
    }
    return true;
}

bool CompositionsAgree(const char** why) {
    for (const CameraValues& v : kValues) {
        Vistrel camera;
        Apply(camera, v);
        const glm::mat4 theirs = GlmComposition(v);
        if (!Agree(Elements(camera.GetMatrix()), glm::value_ptr(theirs), why)) {
            return false;
        }
    }
    return true;
}

void MatrixCopy(benchmark::State& state) {
    std::vector<Matrix> matrices;
    for (const CameraValues& v : kValues) {
        Vistrel camera;
        Apply(camera, v);
        matrices.push_back(camera.GetMatrix());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix copy(matrices[i++ & (kCount - 1)]);
        benchmark::DoNotOptimize(copy);
    }
}

void GetMatrixUnchanged(benchmark::State& state) {
    std::vector<Vistrel> cameras(kCount);
    for (std::size_t c = 0; c < kCount; ++c) {
        Apply(cameras[c], kValues[c]);
        cameras[c].GetMatrix();
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix m = cameras[i++ & (kCount - 1)].GetMatrix();
        benchmark::DoNotOptimize(m);
    }
}

void GetMatrixRebuild(benchmark::State& state) {
    const char* why = nullptr;
    if (!CompositionsAgree(&why)) {
        state.SkipWithError(why);
        return;
    }
    Vistrel camera;
    std::size_t i = 0;
    for (auto _ : state) {
        Apply(camera, kValues[i++ & (kCount - 1)]);  // differs from the last: a rebuild
        Matrix m = camera.GetMatrix();
        benchmark::DoNotOptimize(m);
    }
}

void GlmCompositionFloat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        glm::mat4 m = GlmComposition(kValues[i++ & (kCount - 1)]);
        benchmark::DoNotOptimize(m);
    }
}

struct Pairs {
    std::vector<Matrix> left, right;
    std::vector<glm::mat4> glmLeft, glmRight;
};

Pairs MakePairs() {
    Pairs pairs;
    for (std::size_t i = 0; i < kCount; ++i) {
        const CameraValues& a = kValues[i];
        const CameraValues& b = kValues[(i * 7 + 3) % kCount];
        Vistrel first;
        Apply(first, a);
        Vistrel second;
        Apply(second, b);
        pairs.left.push_back(first.GetMatrix());
        pairs.right.push_back(second.GetMatrix());
        // glm's column-major arrays hold the same sixteen numbers; with
        // column vectors the product's factors swap places.
        pairs.glmLeft.push_back(glm::make_mat4(Elements(pairs.left.back()).data()));
        pairs.glmRight.push_back(glm::make_mat4(Elements(pairs.right.back()).data()));
    }
    return pairs;
}

void MatrixProduct(benchmark::State& state) {
    const Pairs pairs = MakePairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (kCount - 1);
        Matrix m = pairs.left[k] * pairs.right[k];
        benchmark::DoNotOptimize(m);
    }
}

void GlmProduct(benchmark::State& state) {
    const Pairs pairs = MakePairs();
    for (std::size_t k = 0; k < kCount; ++k) {
        const char* why = nullptr;
        const glm::mat4 theirs = pairs.glmRight[k] * pairs.glmLeft[k];
        if (!Agree(Elements(pairs.left[k] * pairs.right[k]), glm::value_ptr(theirs), &why)) {
            state.SkipWithError(why);
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (kCount - 1);
        glm::mat4 m = pairs.glmRight[k] * pairs.glmLeft[k];
        benchmark::DoNotOptimize(m);
    }
}

BENCHMARK(MatrixCopy);
BENCHMARK(GetMatrixUnchanged);
BENCHMARK(GetMatrixRebuild);
BENCHMARK(GlmCompositionFloat);
BENCHMARK(MatrixProduct);
BENCHMARK(GlmProduct);

// Keeps the median of each benchmark's repetitions.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    MedianCollector() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

struct Ratio {
    const char* what;
    const char* numerator;
    const char* denominator;
    const char* target;
    double limit;  // the target holds when the ratio is at most this
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const Ratio ratios[] = {
        {"GetMatrix unchanged / one Matrix copy", "GetMatrixUnchanged", "MatrixCopy", "<= 1.5",
         1.5},
        {"GetMatrix unchanged / glm float composition", "GetMatrixUnchanged", "GlmCompositionFloat",
         "<= 0.1 (10x faster)", 0.1},
        {"GetMatrix rebuild / glm float composition", "GetMatrixRebuild", "GlmCompositionFloat",
         "<= 2", 2.0},
        {"Matrix * / glm mat4 *", "MatrixProduct", "GlmProduct", "(reported)", 0},
    };
    std::printf("\n%-46s %8s  %-20s %s\n", "ratio of median times", "ratio", "target", "");
    for (const Ratio& r : ratios) {
        const auto top = collector.medians.find(r.numerator);
        const auto bottom = collector.medians.find(r.denominator);
        if (top == collector.medians.end() || bottom == collector.medians.end()) {
            continue;  // filtered out, or too few repetitions for a median
        }
        const double ratio = top->second / bottom->second;
        const char* verdict = r.limit == 0 ? "" : (ratio <= r.limit ? "met" : "MISSED");
        std::printf("%-46s %8.3f  %-20s %s\n", r.what, ratio, r.target, verdict);
    }
    benchmark::Shutdown();
    return 0;
}
