// Near-equality checks for the math value types, with the failing components in the message.
#pragma once

#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

// Compares component by component, not by distance, and the limit itself passes, so a tolerance of
// 0 asks for equal values. A NaN fails, because every comparison with it is false.
inline ::testing::AssertionResult vectorNear(const demomath::Vector3& actual, const demomath::Vector3& expected,
                                             float tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ") within " << tolerance;
}

// Exact, with no tolerance; -0.0f still counts as zero because it compares equal to 0.0f.
inline ::testing::AssertionResult isZeroVector(const demomath::Vector3& v)
{
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << v.x << ", " << v.y << ", " << v.z << "), expected zero";
}

// A macro, so that a failure is reported at the caller's line. Each argument is evaluated once,
// which lets tests pass expressions such as v -= w.
#define EXPECT_VEC_NEAR(actual, expected, tol) EXPECT_TRUE(vectorNear((actual), (expected), (tol)))
#define EXPECT_VEC_ZERO(actual) EXPECT_TRUE(isZeroVector(actual))
