// libFuzzer target for the cache's invariant: the input is a sequence of
// five-byte operations (which value to set, then its float bits); a
// GetMatrix call follows every operation whose first byte is odd, and its
// matrix must equal a new camera's for the same values.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "camera/vistrel.h"
#include "support/cache_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vistrel camera;
    CameraValues values = ValuesOf(camera);
    for (std::size_t at = 0; at + 5 <= size; at += 5) {
        float value = 0;
        std::memcpy(&value, data + at + 1, sizeof value);
        FieldOf(values, (data[at] >> 1U) % 6U) = value;
        Apply(camera, values);
        if ((data[at] & 1) != 0) {
            const std::string violation = CacheInvariantViolation(camera.GetMatrix(), values);
            if (!violation.empty()) {
                std::fprintf(stderr, "stale matrix: %s\n", violation.c_str());
                __builtin_trap();
            }
        }
    }
    return 0;
}
