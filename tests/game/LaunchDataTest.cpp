/*
 * Checks the launch data that LastGameInfo holds statically: each InitNewGame replaces the current
 * entry, and goalLaunchData returns it only when it is a goal launch, otherwise null.
 */
#include "game/LastGameInfo.h"

#include <gtest/gtest.h>

using namespace Korvu::Game;

TEST(LastGameInfo, QuestAndTutorialLaunchesAreGoalLaunches) {
    LastGameInfo::InitNewGame(std::make_shared<TutorialGameLaunchData>(2, true));
    // A tutorial launch is readable as a goal launch, with difficulty 0.
    auto goal = LastGameInfo::goalLaunchData();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->difficulty, 0);
    EXPECT_EQ(goal->level, 2);
    EXPECT_TRUE(goal->aimingHintsAvailable);
    EXPECT_EQ(goal->rules, LaunchData::Rules::RULES_ANY);

    LastGameInfo::InitNewGame(std::make_shared<PVEGameLaunchData>(true));
    EXPECT_EQ(LastGameInfo::goalLaunchData(), nullptr);
    EXPECT_NE(dynamic_cast<PVEGameLaunchData*>(LastGameInfo::launchData().get()), nullptr);
}

TEST(LastGameInfo, HeldLaunchDataOutlivesItsReplacement) {
    LastGameInfo::InitNewGame(std::make_shared<GoalGameLaunchData>(3, 7, false));
    // The shared pointer keeps the old data alive after the replacement.
    std::shared_ptr<GoalGameLaunchData> held = LastGameInfo::goalLaunchData();
    LastGameInfo::InitNewGame(std::make_shared<TrainingGameLaunchData>(true));
    EXPECT_EQ(held->difficulty, 3);
    EXPECT_EQ(held->level, 7);
}
