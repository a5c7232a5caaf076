/*
 * Checks the math helpers on small literal inputs: ties to even, signed angles, exact quarter
 * turns and angle wrapping. Most expected values are written out by hand, and the integer quarter
 * turns are also compared with the float path they must agree with. Exact comparison is used where
 * the result has to be exact, and a float tolerance where an angle goes through library functions.
 */
#include <gtest/gtest.h>

#include "engine/math/rounding.h"
#include "engine/math/vector_extensions.h"

namespace qv {
namespace {

TEST(Rounding, HalfToEvenTable) {
    struct Case { double in; double out; };
    // Ties are listed with both signs, along with values just beside a tie. The -0 expected for
    // -0.5 compares equal to 0, so the sign of a zero result is not checked.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, -0},
                          {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7}, {-0.49, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(RoundToIntHalfEven(c.in), static_cast<int32_t>(c.out)) << c.in;
        EXPECT_EQ(RoundToIntHalfEven(static_cast<float>(c.in)), static_cast<int32_t>(c.out)) << c.in;
    }
}

TEST(Rounding, DecimalDigits) {
    // 0.125 and 0.375 are exact in binary, so scaling by 100 gives the true ties 12.5 and 37.5,
    // which go to 12 and 38.
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.23456, 3), 1.235);
    // Out-of-range input saturates, and NaN has the fixed result 0.
    EXPECT_EQ(RoundToIntHalfEven(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RoundToIntHalfEven(std::nan("")), 0);
}

TEST(VectorExtensions, RoundToIntOfCells) {
    EXPECT_EQ(VectorExtensions::RoundToInt(Vec2{4.5f, 5.5f}), (Vec2i{4, 6}));
    // Only x and y reach the cell; the z of 9 is dropped.
    EXPECT_EQ(VectorExtensions::RoundToInt(Vec3{-2.5f, 0.49f, 9.0f}), (Vec2i{-2, 0}));
    EXPECT_EQ(VectorExtensions::Round(Vec2{0.125f, 0.375f}, 2), (Vec2{0.12f, 0.38f}));
}

TEST(VectorExtensions, AngleZSignsAndZero) {
    EXPECT_FLOAT_EQ(VectorExtensions::AngleZ({0, 1}, {-1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(VectorExtensions::AngleZ({0, 1}, {1, 0}), -90.0f);
    // Opposite vectors have a cross product of zero, which counts as positive, so the result is
    // 180 and not -180.
    EXPECT_FLOAT_EQ(VectorExtensions::AngleZ({0, 1}, {0, -1}), 180.0f);
    EXPECT_FLOAT_EQ(VectorExtensions::AngleZ({0, 1}, {1, 1}), -45.0f);
    EXPECT_EQ(VectorExtensions::AngleZ({0, 0}, {1, 0}), 0.0f);
}

TEST(VectorExtensions, QuarterTurnsAreExact) {
    EXPECT_EQ(VectorExtensions::AngleAxis(90, {1, 0}), (Vec2{0, 1}));
    EXPECT_EQ(VectorExtensions::AngleAxis(-90, {0, 1}), (Vec2{1, 0}));
    EXPECT_EQ(VectorExtensions::AngleAxis(180, {0, 1}), (Vec2{0, -1}));
    // 450 wraps to 90, so a full extra turn keeps the result exact.
    EXPECT_EQ(VectorExtensions::AngleAxis(450, {1, 0}), (Vec2{0, 1}));
    // The turn gives about (0.707, 0.707), and each component rounds to 1.
    EXPECT_EQ(VectorExtensions::AngleAxisInt(45, {1, 0}), (Vec2i{1, 1}));
}

TEST(VectorExtensions, AngleZIntFromUp) {
    // up 0, left 90, down 180, right -90
    EXPECT_EQ(VectorExtensions::AngleZInt(0, Vec2i{0, 1}), 0);
    EXPECT_EQ(VectorExtensions::AngleZInt(0, Vec2i{-1, 0}), 90);
    EXPECT_EQ(VectorExtensions::AngleZInt(0, Vec2i{0, -1}), 180);
    EXPECT_EQ(VectorExtensions::AngleZInt(0, Vec2i{1, 0}), -90);
    // Right turned by 90 is up, and up measures 0.
    EXPECT_EQ(VectorExtensions::AngleZInt(90, Vec2i{1, 0}), 0);
    EXPECT_EQ(VectorExtensions::AngleZInt(0, Vec2i{1, 1}), -45);
}

TEST(VectorExtensions, RotateAndQuarterHelpers) {
    // The zero vector is replaced by up before the turn, so -90 gives right.
    EXPECT_EQ(VectorExtensions::Rotate(Vec2{0, 0}, -90), (Vec2{1, 0}));
    EXPECT_EQ(VectorExtensions::Rotate(Vec2i{1, 0}, 90), (Vec2{0, 1}));
    EXPECT_EQ(VectorExtensions::RotateCW(Vec2{0, 0}), (Vec2i{1, 0}));
    EXPECT_EQ(VectorExtensions::RotateCW(Vec2i{0, 1}), (Vec2i{1, 0}));
    EXPECT_EQ(VectorExtensions::RotateCCW(Vec2i{0, 1}), (Vec2i{-1, 0}));
    EXPECT_EQ(VectorExtensions::RotateCCW(Vec2{1, 1}), (Vec2i{-1, 1}));
    EXPECT_TRUE(VectorExtensions::IsPerpendicular(Vec2i{1, 0}, Vec2i{0, -1}));
    EXPECT_FALSE(VectorExtensions::IsPerpendicular(Vec2i{1, 1}, Vec2i{0, 1}));
    EXPECT_TRUE(VectorExtensions::IsOppositeway(Vec2i{1, -1}, Vec2i{-1, 1}));
    EXPECT_TRUE(VectorExtensions::IsSameway(Vec2i{1, -1}, Vec2i{1, -1}));
}

// The integer quarter turns give what turning the vector as floats gives,
// for small vectors and for ones too large to be exact as floats.
TEST(VectorExtensions, IntegerQuarterTurnsMatchTheFloatTurn) {
    // 16777219 is odd and above 2^24, where floats are 2 apart, so ToFloat changes it. The pair at
    // exactly 2^24 is the last that still takes the integer path.
    const int32_t big = (1 << 24) + 3;
    const Vec2i cases[] = {{0, 0}, {1, 0}, {0, -1}, {-1, 1}, {7, -3}, {1 << 24, -(1 << 24)}, {big, 2}, {-big, big}};
    for (const Vec2i v : cases) {
        EXPECT_EQ(VectorExtensions::RotateCW(v), VectorExtensions::AngleAxisInt(-90.0f, v.ToFloat())) << v.x << "," << v.y;
        EXPECT_EQ(VectorExtensions::RotateCCW(v), VectorExtensions::AngleAxisInt(90.0f, v.ToFloat())) << v.x << "," << v.y;
    }
}

TEST(VectorExtensions, AngleWrapping) {
    // -450 is one full negative turn and -90 more; the sign stays.
    EXPECT_FLOAT_EQ(WrapAngleKeepSign(-450.0f), -90.0f);
    EXPECT_FLOAT_EQ(WrapAngle360(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(WrapAngle360(720.0f), 0.0f);
}

}  // namespace
}  // namespace qv
