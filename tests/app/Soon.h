#pragma once

#include <QTest>

#include <gtest/gtest.h>

// What the event loop should bring about within a few seconds, delivering events while it
// waits; a GoogleTest failure when it does not. (Qt's QTRY macros report to QTest, which
// GoogleTest does not hear.)
inline constexpr int SoonMilliseconds = 10000;

#define ASSERT_SOON_EQ(actual, expected)                                                          \
    do {                                                                                          \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, SoonMilliseconds);          \
        ASSERT_EQ(actual, expected);                                                              \
    } while (false)

#define EXPECT_SOON_EQ(actual, expected)                                                          \
    do {                                                                                          \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, SoonMilliseconds);          \
        EXPECT_EQ(actual, expected);                                                              \
    } while (false)
