// Stop requests are held until asked for, and each is taken once. The signals
// are raised on the test's own thread, where they stay pending while blocked.
#include "platform/core/StopRequests.h"

#include <signal.h>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(StopRequests, ARequestWaitsUntilAskedForAndIsTakenOnce) {
    platform::StopRequests requests;
    EXPECT_FALSE(requests.WaitFor(milliseconds(0)));
    for (int signal : {SIGTERM, SIGINT}) {
        ASSERT_EQ(raise(signal), 0);  // would end the process if it were not held
        EXPECT_TRUE(requests.WaitFor(milliseconds(0))) << signal;
        EXPECT_FALSE(requests.WaitFor(milliseconds(0))) << signal;
    }
}

TEST(StopRequests, AWaitWithATimeoutEndsWithoutARequest) {
    platform::StopRequests requests;
    EXPECT_FALSE(requests.WaitFor(milliseconds(1)));
    EXPECT_FALSE(requests.WaitFor(milliseconds(-5)));
}

// A request left pending when the object goes does not end the process.
TEST(StopRequests, APendingRequestIsDroppedWithTheObject) {
    {
        platform::StopRequests requests;
        ASSERT_EQ(raise(SIGTERM), 0);
    }
    SUCCEED();
}

}  // namespace
