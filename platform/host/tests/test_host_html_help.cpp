/*
 * Checks that _DoHtmlHelp answers 1, records each call's file, topic and command in ht_host's call
 * list with a null file kept as empty text, and writes a help line to the win event log; both logs
 * are cleared first so indexes start at 0.
 */
#include "platform/host/ht_html_help.h"

#include <gtest/gtest.h>

#include "platform/win/user_actions.h"

namespace {

TEST(Html_Help, EachCallIsRecordedWithFileAndTopicAndLogged) {
    ht_host::forget_html_help_calls();
    win::reset_user_actions();
    EXPECT_EQ(_DoHtmlHelp(L"drv_orvel_tq4850_en.chm", L"html/menu02", 0), 1);
    EXPECT_EQ(_DoHtmlHelp(nullptr, nullptr, 0), 1);
    const auto calls = ht_host::html_help_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].file, L"drv_orvel_tq4850_en.chm");
    EXPECT_EQ(calls[0].topic, L"html/menu02");
    EXPECT_EQ(calls[0].command, 0);
    EXPECT_EQ(calls[1].file, L"");
    ASSERT_FALSE(win::event_log().empty());
    EXPECT_EQ(win::event_log()[0], L"help: drv_orvel_tq4850_en.chm topic html/menu02");
    ht_host::forget_html_help_calls();
    EXPECT_TRUE(ht_host::html_help_calls().empty());
}

}  // namespace
