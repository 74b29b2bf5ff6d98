#pragma once
// A print server of a suite's own and a listener standing for the printer
// behind its queues. Starting cupsd takes a while, so one serves a whole
// suite: the suite's SetUpTestSuite calls StartCupsd and then sets up its
// queues, noting in s_setupError what could not be done.
#include "loopback_listener.h"
#include "private_cupsd.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <string>

class CupsdSuite : public HomeTest {
protected:
    // `onLoopbackTcp`: the scheduler listens on a TCP port as well.
    static void StartCupsd(bool onLoopbackTcp = false)
    {
        s_cupsd = new PrivateCupsd(onLoopbackTcp);
        s_printer = new LoopbackListener;
        s_setupError.clear();
        s_jobs = 0;
    }
    static void TearDownTestSuite()
    {
        delete s_printer;
        delete s_cupsd;
        s_printer = nullptr;
        s_cupsd = nullptr;
    }
    void SetUp() override
    {
        if (!s_cupsd->ok())
            GTEST_SKIP() << "no private CUPS scheduler: " << s_cupsd->why().toStdString();
        ASSERT_TRUE(s_setupError.empty()) << "could not set up the test queues: " << s_setupError;
    }

    static inline PrivateCupsd* s_cupsd = nullptr;
    static inline LoopbackListener* s_printer = nullptr;
    static inline std::string s_setupError;
    static inline size_t s_jobs = 0;  // jobs the listener has taken so far
    ScopedRecordingPrompter prompter;
};
