// Member access by name on the registered record types.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/Config/Model/CMABTValue.h"
#include "game/Config/Model/CMReward.h"
#include "game/Config/Reflection/Reflection.h"

using Quobix::Config::Model::CMABTGroup;
using Quobix::Config::Model::CMABTValue;
using Quobix::Config::Model::CMReward;
using Quobix::Reflection::Object;
using Quobix::Reflection::ParameterInfo;
using Quobix::Reflection::Reflection;
using Quobix::Reflection::Value;
using Quobix::Reflection::ValueType;

// The type of the field decides how a text is read, and the result tells whether the member was
// written.
TEST(Reflection, SetInstanceMemberConvertsTextToTheFieldsKind) {
    auto g = std::make_shared<CMABTGroup>();
    // The text is split at each comma and the empty piece is kept, so "en,fr,,de" gives four
    // entries, not three.
    EXPECT_TRUE(Reflection::SetInstanceMember(g, "languages", Value(std::string("en,fr,,de"))));
    EXPECT_EQ(g->languages, (std::vector<std::string>{"en", "fr", "", "de"}));
    EXPECT_TRUE(Reflection::SetInstanceMember(g, "active", Value(std::string("TRUE"))));
    EXPECT_TRUE(g->active);
    EXPECT_TRUE(Reflection::SetInstanceMember(g, "minConfigVersion", Value(std::string("12"))));
    EXPECT_EQ(g->minConfigVersion, 12);
    EXPECT_TRUE(Reflection::SetInstanceMember(g, "rolloutPercentage", Value(std::string("12.5"))));
    EXPECT_FLOAT_EQ(g->rolloutPercentage, 12.5f);
    // Rounding halves upwards would give 3 here.
    EXPECT_TRUE(Reflection::SetInstanceMember(g, "maxConfigVersion", Value(2.5f))) << "2.5 rounds to even";
    EXPECT_EQ(g->maxConfigVersion, 2);

    // Failures change nothing.
    EXPECT_FALSE(Reflection::SetInstanceMember(g, "noSuchField", Value(std::string("1"))));
    EXPECT_FALSE(Reflection::SetInstanceMember(g, "minConfigVersion", Value(std::string("twelve"))));
    EXPECT_FALSE(Reflection::SetInstanceMember(g, "CheckActive", Value(true))) << "a method is no field";
    // Still the 12 set from text above, so the failed conversion of "twelve" did not write a zero.
    EXPECT_EQ(g->minConfigVersion, 12);
    auto v = std::make_shared<CMABTValue>();
    // A text is not taken as the id of a record: a record field accepts an object of its own type.
    EXPECT_FALSE(Reflection::SetInstanceMember(v, "group", Value(std::string("g1"))));
    EXPECT_FALSE(Reflection::SetInstanceMember(v, "group", Value(Object(std::make_shared<CMReward>()))))
        << "a record of another type";
    EXPECT_TRUE(Reflection::SetInstanceMember(v, "group", Value(Object(g))));
    // This compares pointers, so the field shares the same group and does not hold a copy.
    EXPECT_EQ(v->group, g);
}

// A path is walked from left to right, each step starting from the object the last one reached. A
// step that names nothing usable leaves the walk where it is, while a null record ends it with an
// empty value.
TEST(Reflection, PathsFollowFieldsAndCallListedMethods) {
    auto g = std::make_shared<CMABTGroup>();
    g->id = "g1";
    auto v = std::make_shared<CMABTValue>();
    v->group = g;
    // Spaces around the path do not count.
    EXPECT_EQ(Reflection::GetValueFromPath(Value(Object(v)), " group.id "), Value(std::string("g1")));
    EXPECT_EQ(Reflection::GetValueFromPath(Value(Object(v)), "group.CheckActive.id"), Value(std::string("g1")))
        << "a method named without brackets is skipped";
    // Brackets turn the step into a call, and what the method returns becomes the result of the
    // path.
    EXPECT_EQ(Reflection::GetValueFromPath(Value(Object(v)), "group.CheckActive(true, extra, more)"), Value(false))
        << "texts beyond the parameters are ignored";
    // The unknown name is passed over, so id is read from the group that was already reached.
    EXPECT_EQ(Reflection::GetValueFromPath(Value(Object(v)), "group.nothing.id"), Value(std::string("g1")));
    v->group = nullptr;
    EXPECT_EQ(Reflection::GetValueFromPath(Value(Object(v)), "group.id"), Value());
    EXPECT_EQ(Reflection::GetMemberInfo(&CMABTGroup::StaticType(), "CheckUser")->parameters.size(), 1u);
    // An empty name or a null type gives a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_EQ(Reflection::GetMemberInfo(&CMABTGroup::StaticType(), ""), nullptr);
    EXPECT_EQ(Reflection::GetMemberInfo(nullptr, "id"), nullptr);
}

TEST(Reflection, ParameterListsConvertPadAndKeepExtras) {
    const std::vector<ParameterInfo> params = {{"a", ValueType::Int, Value(1)}, {"b", ValueType::Bool, Value(true)}};
    // The text "7" becomes the int 7, and the second parameter, for which nothing was given, takes
    // its default of true.
    EXPECT_EQ(Reflection::GetParameterList(params, {Value(std::string("7"))}),
              (std::vector<Value>{Value(7), Value(true)}));
    // The empty value is dropped without using up a parameter. So 2.f goes to the int as 2,
    // "false" goes to the bool, and 9 has no parameter left and is kept unconverted at the end:
    // four values in, three out.
    EXPECT_EQ(Reflection::GetParameterList(params, {Value(), Value(2.f), Value(std::string("false")), Value(9)}),
              (std::vector<Value>{Value(2), Value(false), Value(9)}));
}

TEST(Reflection, LogObjectPrintsEveryFieldByName) {
    // The capture has to exist before the call whose lines it collects.
    engine::LogCapture log;
    auto r = std::make_shared<CMReward>();
    r->id = "gold";
    r->cost = 60;
    Reflection::LogObject(r);
    EXPECT_TRUE(log.Contains("id:gold"));
    EXPECT_TRUE(log.Contains("cost:60"));
    EXPECT_TRUE(log.Contains("templateId:"));
    // One line for each field, including those the test never set, such as templateId.
    EXPECT_EQ(log.lines().size(), CMReward::StaticType().Fields().size());
}
