// CDrivePlan: scripted looks at the client's windows and the action each
// one must give. A look is written as flags: C client, S start button,
// K call buttons, O hosting button, F end-hosting button, R last-trick button, D result
// dialog, B another dialog, H hall ended.
#include "drive_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using A = DriveAction;

struct Step {
    uint32_t Now;
    const char* Flags;
    DriveAction Expected;
};

TableLook Look(uint32_t now, const std::string& flags)
{
    TableLook look;
    look.Now = now;
    look.Client = flags.find('C') != std::string::npos;
    look.StartShown = flags.find('S') != std::string::npos;
    look.CallShown = flags.find('K') != std::string::npos;
    look.HostOnShown = flags.find('O') != std::string::npos;
    look.HostOffShown = flags.find('F') != std::string::npos;
    look.ReviewShown = flags.find('R') != std::string::npos;
    look.ResultShown = flags.find('D') != std::string::npos;
    look.BoxShown = flags.find('B') != std::string::npos;
    look.HallEnded = flags.find('H') != std::string::npos;
    return look;
}

void Feed(CDrivePlan& plan, const std::vector<Step>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(plan.Next(Look(steps[i].Now, steps[i].Flags)), steps[i].Expected)
            << "step " << i << " at " << steps[i].Now << " ms, look " << steps[i].Flags << ", error " << plan.Error();
    }
}

// One hand from the client's window to the result, at times after the start
// press at 1000 ms.
const std::vector<Step> kHand = {
    {1000, "CS", A::PressStart},   {1100, "C", A::Wait},
    {4000, "CK", A::Wait},                                       // dealing, not yet DealShotMs after the press
    {4600, "CK", A::ShotDeal},     {9000, "CK", A::Wait},        // the deal goes on
    {16999, "CK", A::Wait},        {17000, "CK", A::ShotCalls},  // the deal is over, the call window open
    {17050, "CK", A::Wait},                                      // the hosting button comes after the bury
    {20000, "CO", A::PressHostOn}, {20050, "CF", A::Wait},
    {30000, "CFR", A::Wait},  // the first trick won
    {34000, "CFR", A::Wait},       {35000, "CFR", A::ShotPlay},
    {36000, "CFR", A::Wait},  // one play shot a hand
    {90000, "CRD", A::ShotResult}, {90050, "CRD", A::CloseResult},
    {90100, "CRD", A::Wait},
};

TEST(DrivePlan, PlaysTheHandsAskedThenClosesTheClientAndEndsWithTheHall)
{
    CDrivePlan plan(2);
    Feed(plan, {{0, "", A::Wait}, {500, "C", A::Wait}});
    Feed(plan, kHand);
    EXPECT_EQ(plan.Hand(), 1);
    Feed(plan, {{90500, "C", A::Wait}});  // the dialog went: the next hand
    EXPECT_EQ(plan.Hand(), 2);
    std::vector<Step> second = kHand;
    for (Step& s : second) {
        s.Now += 100000;
    }
    Feed(plan, second);
    Feed(plan, {
                   {190500, "CS", A::CloseClient},
                   {190550, "CSB", A::ConfirmBox},  // the client asks before it closes
                   {190600, "CSB", A::Wait},
                   {191600, "CSB", A::ConfirmBox},  // still open a second later
                   {191700, "", A::Wait},           // the window went, the hall not yet
                   {192000, "H", A::Finished},
                   {193000, "H", A::Finished},
               });
    EXPECT_EQ(plan.Hand(), 2);
    EXPECT_TRUE(plan.Error().empty());
    EXPECT_FALSE(plan.CallsMissed());
}

TEST(DrivePlan, TheDealShotWaitsForTheFirstDealtCard)
{
    CDrivePlan plan(1);
    Feed(plan, {{0, "CS", A::Wait},
                {0, "CS", A::PressStart},
                {5000, "C", A::Wait},
                {9000, "C", A::Wait},
                {9100, "CK", A::ShotDeal}});
}

TEST(DrivePlan, CallsShotOnceTheDealIsOver)
{
    DriveTimes times;
    CDrivePlan plan(1, times);
    Feed(plan, {{0, "C", A::Wait},
                {0, "CS", A::PressStart},
                {times.DealShotMs, "CK", A::ShotDeal},
                {times.CallsShotMs - 1, "CK", A::Wait},
                {times.CallsShotMs, "CK", A::ShotCalls},
                {times.CallsShotMs + 50, "CK", A::Wait},
                {times.CallsShotMs + 100, "CO", A::PressHostOn}});
    EXPECT_FALSE(plan.CallsMissed());
}

TEST(DrivePlan, CallsOverBeforeTheirShotGoStraightToHosting)
{
    CDrivePlan plan(1);
    Feed(plan, {{0, "C", A::Wait},
                {0, "CS", A::PressStart},
                {4000, "CK", A::ShotDeal},
                {6000, "C", A::Wait},
                {7000, "CO", A::PressHostOn},
                {7000, "C", A::Wait}});
    EXPECT_TRUE(plan.CallsMissed());
}

TEST(DrivePlan, AResultBeforeThePlayShotIsShotAndClosed)
{
    CDrivePlan plan(1);
    Feed(plan, {{0, "C", A::Wait},
                {0, "CS", A::PressStart},
                {4000, "CK", A::ShotDeal},
                {16000, "CK", A::ShotCalls},
                {16100, "CO", A::PressHostOn},
                {17000, "CR", A::Wait},
                {18000, "CRD", A::ShotResult},
                {18100, "CRD", A::CloseResult},
                {18200, "CRD", A::Wait},
                {19100, "CRD", A::CloseResult},  // again
                {19200, "C", A::CloseClient}});
}

// The banker who does not bury in time is hosted by the client itself: no
// press, and the result may come while waiting for the button.
TEST(DrivePlan, AClientHostedByItselfIsNotPressed)
{
    CDrivePlan plan(1);
    Feed(plan, {{0, "C", A::Wait},
                {0, "CS", A::PressStart},
                {4000, "CK", A::ShotDeal},
                {16000, "CK", A::ShotCalls},
                {20000, "C", A::Wait},
                {28000, "CF", A::Wait},
                {40000, "CFR", A::Wait},
                {45000, "CFR", A::ShotPlay}});
    EXPECT_TRUE(plan.HostedByItself());
    CDrivePlan early(1);
    Feed(early, {{0, "C", A::Wait},
                 {0, "CS", A::PressStart},
                 {4000, "CK", A::ShotDeal},
                 {16000, "CK", A::ShotCalls},
                 {20000, "CD", A::ShotResult},
                 {20100, "CD", A::CloseResult}});
    EXPECT_FALSE(early.HostedByItself());
}

struct FailCase {
    const char* Name;
    std::vector<Step> Steps;
    const char* Error;  // a part of the error text
};

TEST(DrivePlan, FailsWhenTheRunCannotGoOn)
{
    const uint32_t limit = DriveTimes().PhaseLimitMs;
    const std::vector<FailCase> cases = {
        {"hall ends while waiting for the client", {{0, "", A::Wait}, {100, "H", A::Failed}}, "the hall ended"},
        {"hall ends during the play",
         {{0, "C", A::Wait}, {0, "CS", A::PressStart}, {4000, "CK", A::ShotDeal}, {5000, "CH", A::Failed}},
         "the hall ended while waiting for the calls"},
        {"a message box during the play",
         {{0, "C", A::Wait}, {0, "CS", A::PressStart}, {4000, "CKB", A::Failed}},
         "message box while waiting for the deal"},
        {"the window goes away", {{0, "C", A::Wait}, {100, "", A::Failed}}, "went away"},
        {"no start button", {{0, "C", A::Wait}, {limit, "C", A::Wait}, {limit + 1, "C", A::Failed}}, "no progress"},
        {"the start button stays",
         {{0, "C", A::Wait}, {0, "CS", A::PressStart}, {limit + 1, "CSK", A::Failed}},
         "waiting for the deal"},
        {"the client never ends",
         {{0, "C", A::Wait},
          {0, "CS", A::PressStart},
          {4000, "CK", A::ShotDeal},
          {16000, "CK", A::ShotCalls},
          {16100, "CO", A::PressHostOn},
          {17000, "CD", A::ShotResult},
          {17100, "CD", A::CloseResult},
          {17200, "C", A::CloseClient},
          {17200 + limit + 1, "", A::Failed}},
         "to end"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CDrivePlan plan(1);
        Feed(plan, c.Steps);
        EXPECT_NE(plan.Error().find(c.Error), std::string::npos) << plan.Error();
        EXPECT_EQ(plan.Next(Look(c.Steps.back().Now + 1, "C")), A::Failed) << "a failure is final";
    }
}

}  // namespace
