/*
 * Gives a prize wheel test a world in which the configuration, pictures, skins and ranks are
 * known. BeforeEach clears the static state of the event, configuration and wheel code, points the
 * data path at the copied pictures and creates the two managers; AfterEach puts the shared state
 * back. A test then calls LoadModel and MakeWheel before it opens the wheel, because an opening
 * fills the slices from the loaded table. After that RunUntil drives the frames until the awaited
 * state appears. The pointers in the class let a test read the wheel's parts directly.
 */
#pragma once
// The home fixture with live operations on, the event pictures copied into the test's
// data folder (so a test may remove one), a configuration model made of the tables a
// test gives, a rank table, a small skin catalogue, and a hand-built prize wheel.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/Config/ConfigModelManager.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/home/EventManager.h"
#include "game/home/SkinManager.h"
#include "game/home/SkinParameters.h"
#include "game/home/Wheel.h"
#include "game/home/WheelReport.h"
#include "game/home/WheelSlice.h"
#include "game/home/WheelUtils.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "tests/game/home/HomeFixture.h"

class WheelTest : public HomeTest {
protected:
    using Json = nlohmann::ordered_json;
    // Set by MakeWheel, together with burst. Both point into the canvas object, so they dangle
    // once a test destroys that object, until MakeWheel runs again.
    Quobix::Wheel::Wheel* wheel = nullptr;
    Quobix::UI::QixCurrencyExplosion* burst = nullptr;
    SkinManager* skins = nullptr;
    RankManager* ranks = nullptr;

    // The base step comes first because the rest uses the inherited dir and loader.
    void BeforeEach() override {
        HomeTest::BeforeEach();
        // Live operations on through the shipped defaults: the loader, which the kit's
        // start would reload mid-test, goes once the rank manager has woken.
        Tuning::Defaults().generalConfig.UseLiveOpsFeatures = true;
        // These classes are reached through static calls, so what one test leaves in them would be
        // seen by the next. They are cleared here as well as in AfterEach, so a test does not
        // depend on who ran before it.
        Quobix::Events::EventManager::Reset();
        Quobix::Config::ConfigModelManager::Reset();
        Quobix::Wheel::WheelUtils::Reset();
        WheelReport::Clear();
        // The pictures the game ships, in a folder of the test's own.
        namespace fs = std::filesystem;
        // The parent folders must exist before the copy, since copy_file does not create them.
        fs::create_directories(dir + "/content/Event/Textures");
        // Without an overwrite option copy_file throws when the target exists, so dir has to be
        // fresh for each test. The source folder must also stay flat, because copy_file does not
        // accept a subfolder.
        for (const auto& e : fs::directory_iterator(std::string(VORL_SOURCE_DIR) + "/content/Event/Textures"))
            fs::copy_file(e.path(), dir + "/content/Event/Textures/" + e.path().filename().string());
        // From here on pictures are looked up in the copy, which is why removing a file there
        // makes an opening fail while the source folder stays whole.
        engine::Application::set_dataPath(dir + "/content");
        {
            // The skins and ranks are filled in while the batch is open, and the inner block
            // closes it before the loader is destroyed below.
            engine::World::Batch batch;
            skins = engine::GameObject::Create("SkinManager")->AddComponent<SkinManager>();
            // Indices 0 to 15 are in the catalogue, so tests can use 3, 5 and 14 as valid skins
            // and 99 or -1 as ones outside it.
            for (int i = 0; i < 16; ++i) {
                auto s = std::make_shared<SkinParameters>();
                s->skinIndex = i;
                s->skinIcon = engine::Sprite::Circle();
                s->skinColor = engine::Color(0.05f * static_cast<float>(i), 0.5f, 1.f - 0.05f * static_cast<float>(i), 1);  // each its own, as shipped
                skins->Skins.push_back(s);
            }
            ranks = engine::GameObject::Create("RankManager")->AddComponent<RankManager>();
            for (int i = 0; i < 5; ++i) {
                RankManager::RankParameters r;
                r.xpRequired = 100;
                ranks->references.ranks.push_back(r);
            }
        }
        // Destroyed at once rather than at the end of a frame, so it cannot act in the first frame
        // a test runs. The pointer is cleared with it so that nothing follows it to a dead object.
        engine::GameObject::DestroyImmediate(loader->gameObject());
        loader = nullptr;
    }
    // Undoes the setup, with the base step last so that the inherited parts are still there while
    // the wheel's own state is cleared.
    void AfterEach() override {
        Quobix::Config::ConfigModelManager::Reset();
        Quobix::Events::EventManager::Reset();
        Quobix::Wheel::WheelUtils::Reset();
        WheelReport::Clear();
        // Drops what a test has installed through WheelUtils::Link.
        Links::ResetAll();
        // The pause test leaves the time scale at 0, which would freeze scaled time for whatever
        // runs next.
        engine::Time::set_timeScale(1);
        // The defaults are shared by the whole process, so the flag must not stay on for other
        // fixtures.
        Tuning::Defaults().generalConfig.UseLiveOpsFeatures = false;
        HomeTest::AfterEach();
    }

    // One row of the wheel table. The keys have to match the columns LoadModel declares, and the
    // id follows from the index: index 3 gives slice_3.
    static Json Slice(int index, const std::string& type, int value, const std::string& icon) {
        return Json{{"id", "slice_" + std::to_string(index)}, {"index", index}, {"type", type}, {"value", value}, {"icon", icon}};
    }
    // One row for LoadModel's second argument. The index is fixed at 0 and the locale id at TXT,
    // so rows differ just in the columns passed in.
    static Json Reward(const std::string& id, int cost, int type, int rewardId, const std::string& icon,
                          const std::string& templ) {
        return Json{{"id", id},     {"index", 0},          {"localeId", "TXT"}, {"cost", cost},
                    {"type", type}, {"rewardId", rewardId}, {"rewardIcon", icon}, {"prefabId", templ}};
    }
    // A model of a wheel table and a reward table, in the shipped copy's layout.
    static void LoadModel(const Json& slices, const Json& rewards = Json::array()) {
        // The document is an array of tables, each with a name, a map from column to type, and its
        // rows. A new column has to be added both to the structure here and to the row helper
        // above.
        Json doc = Json::array();
        doc.push_back({{"name", "WheelReward"},
                       {"structure", {{"id", "string"}, {"index", "int"}, {"type", "string"}, {"value", "int"}, {"icon", "string"}}},
                       {"items", slices}});
        doc.push_back({{"name", "Reward"},
                       {"structure",
                        {{"id", "string"}, {"index", "int"}, {"localeId", "string"}, {"cost", "int"}, {"type", "int"},
                         {"rewardId", "int"}, {"rewardIcon", "string"}, {"prefabId", "string"}}},
                       {"items", rewards}});
        // The model goes through text and the real parser, so a malformed table fails here. A
        // failed ASSERT leaves this helper but not the calling test, which would carry on without
        // a model.
        ASSERT_TRUE(Quobix::Config::ConfigModelManager::ProcessConfigModelData(doc.dump()));
    }
    // Eight slices of one kind and amount: whatever the stop, the result is that kind.
    static Json Uniform(const std::string& type, int value) {
        Json rows = Json::array();
        // The type doubles as the icon name, so the type passed in needs a picture of that name
        // unless its kind does without one.
        for (int i = 0; i < 8; ++i) rows.push_back(Slice(i, type, value, type));
        return rows;
    }

    // A wheel with every part the scene gives it, eight slices, a spin of about 1.5 s.
    Quobix::Wheel::Wheel* MakeWheel(int slices = 8) {
        using namespace engine;
        World::Batch batch;
        Canvas* canvas = engine::UI::CreateCanvas("WheelCanvas");
        Transform* c = canvas->transform();
        wheel = canvas->gameObject()->AddComponent<Quobix::Wheel::Wheel>();
        wheel->canvas = canvas;
        // The speeds change per frame, not per second. The spin test derives its count of 33
        // frames from these three numbers, so changing one of them changes that count.
        wheel->speedIncrement = 2;
        wheel->speedDecrement = 1;
        wheel->maxSpeed = 20;
        wheel->headerTransform = engine::UI::CreateRect("Header", c);
        wheel->headerTransform->set_anchoredPosition({0, -100});
        wheel->innerTransform = engine::UI::CreateRect("Body", c)->transform();
        wheel->wheelTransform = engine::UI::CreateRect("Disc", wheel->innerTransform.get())->transform();
        wheel->tickerTransform = engine::UI::CreateRect("Pointer", wheel->innerTransform.get())->transform();
        wheel->introTransform = engine::UI::CreateRect("Badge", c)->transform();
        wheel->introText = engine::UI::CreateText("Count", wheel->introTransform.get(), "");
        // The slices are added in index order, so position i in the list is the slice that the
        // table row with index i fills. A table may have fewer rows than there are slices.
        for (int i = 0; i < slices; ++i) {
            RectTransform* s = engine::UI::CreateRect("Slice_" + std::to_string(i), wheel->wheelTransform.get());
            auto* slice = s->gameObject()->AddComponent<Quobix::Wheel::WheelSlice>();
            slice->image = engine::UI::CreateImage("Icon", s->transform());
            slice->text = engine::UI::CreateText("Amount", s->transform(), "");
            wheel->slices.emplace_back(slice);
        }
        wheel->spinText = engine::UI::CreateText("SpinsLeft", c, "");
        // The placeholder takes the number of spins, so three spins read "3 left".
        wheel->spinTextKey = "{0} left";
        wheel->spinButton = engine::UI::CreateButton("WheelSpinButton", c, "SPIN");
        wheel->rewardTransform = engine::UI::CreateRect("Result", c)->transform();
        wheel->rewardImage = engine::UI::CreateImage("RewardImage", wheel->rewardTransform.get());
        wheel->rewardText = engine::UI::CreateText("RewardText", wheel->rewardTransform.get(), "");
        wheel->collectButton = engine::UI::CreateButton("WheelCollectButton", c, "COLLECT");
        wheel->collectButtonTransform = wheel->collectButton->rectTransform();
        // The resting height matters: a test takes a height below 99 as the sign that the button
        // has begun to slide away.
        wheel->collectButtonTransform->set_anchoredPosition({0, 100});
        wheel->collectButtonImage = engine::UI::CreateImage("CollectIcon", wheel->collectButton->transform());
        wheel->collectButtonAmountText = engine::UI::CreateText("CollectAmount", wheel->collectButton->transform(), "");
        wheel->endCurrencyExplosionTarget = engine::UI::CreateRect("Target", c);
        wheel->headerImageObject = engine::UI::CreateRect("HeaderImage", c)->gameObject();
        RectTransform* b = engine::UI::CreateRect("Burst", c);
        b->Stretch();
        burst = b->gameObject()->AddComponent<Quobix::UI::QixCurrencyExplosion>();
        // Lets the icons fly while the time scale is 0; otherwise a paused showing would wait for
        // arrivals that never come.
        burst->unscaledTime = true;
        wheel->currencyExplosion = burst;
        return wheel;
    }

    // Runs frames of 1/30 s until `done` or `seconds` of real time have passed.
    template <class F>
    bool RunUntil(F done, double seconds = 30) {
        // The limit is turned into a frame count, so 5 seconds are 150 frames. The condition is
        // tested before each frame, so one that already holds runs no frame at all.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
            if (done()) return true;
            Frames(1);
        }
        // Tests once more, because the last frame may have been the one that made it true. A
        // condition that is constantly false simply lets the time pass, and the result is then
        // ignored.
        return done();
    }
};
