/*
 * Pins down the text the JSON mapper writes and the text it accepts. The writing tests compare
 * whole strings, so member order, spacing and escapes are all part of the contract, and existing
 * saves depend on them. The reading tests go through fromJson, which fills an object, returns
 * false on failure and explains itself in the error string. Two kinds of failure are kept apart:
 * text that is not acceptable JSON at all, and valid JSON whose values do not fit the target,
 * which is reported with the path of the member.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Data/FocusTimeData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/MonsterInfo.h"
#include "game/Data/RoleData.h"
#include "game/Data/SceneData.h"
#include "game/Data/TeamData.h"
#include "game/Framework/Json/JsonMapper.h"

namespace {

TEST(JsonMapperTest, DefaultSavesHaveTheExactText)
{
    // Reordering, renaming or changing the default of a member makes this comparison fail, which
    // is the warning that the save format has changed.
    EXPECT_EQ(JsonMapper::toJson(MoneyData{}),
              R"({"money":10000,"moneyClickEarnings":60,"moneyEarnings":60,"focus":10000,"focusEarnings":1,"key":1})");
    EXPECT_EQ(JsonMapper::toJson(FocusTimeData{}),
              R"({"focusTime":1500,"restTime":300,"autoFocus":false,"playBGM":true,"isPrivacy":true})");
    EXPECT_EQ(JsonMapper::toJson(std::vector<TeamData>{}), "[]");
    EXPECT_EQ(JsonMapper::toJson(std::vector<TeamData>{TeamData(3), TeamData(0)}), R"([{"id":3},{"id":0}])");
}

TEST(JsonMapperTest, RecordsExtendingATableRowWriteTheRowFirst)
{
    RoleData role;
    role.id = 2;
    role.name = "剑士";
    role.prefab = "SaberKnight";
    EXPECT_EQ(JsonMapper::toJson(role),
              R"({"id":2,"name":"\u5251\u58EB","icon":null,"prefab":"SaberKnight","level":0,"roundSpeed":0,"atk":0,)"
              R"("atkOffset":0,"def":0,"hp":0,"exp":0,"addAtk":0,"addDef":0,"addHp":0,"addExp":0,"roleId":0,)"
              R"("nowLevel":1,"nowAtk":1,"nowDef":1,"nowHp":1,"nowExp":1})");

    SceneData scene;
    scene.name = "草原";
    scene.nameScene = "CultivateScene1";
    scene.isUnlock = true;
    EXPECT_EQ(JsonMapper::toJson(scene),
              R"({"id":0,"name":"\u8349\u539F","nameScene":"CultivateScene1","money":0,"focus":0,"unlockKey":0,)"
              R"("nowNum":0,"moneyRate":1,"isUnlock":true,"nowSceneId":0})");
}

TEST(JsonMapperTest, StringsAreWrittenAsPureAscii)
{
    struct Case {
        std::string text;
        std::string json;
    };
    // U+1F331 lies above U+FFFF and needs a surrogate pair: less 0x10000 it is 0xF331, whose upper
    // bits give D83C and whose low ten bits, 0x331, give DF31. Invalid UTF-8 yields one U+FFFD for
    // each bad byte, so the cut-off two-byte sequence gives two and the encoded surrogate three.
    // The slash stays unescaped, while byte 7F is escaped.
    const std::vector<Case> cases = {
        {"plain ~ text", R"("plain ~ text")"},
        {"quote \" and \\ slash /", R"("quote \" and \\ slash /")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001F\u007F")"},
        {"é", R"("\u00E9")"},
        {"见习剑士", R"("\u89C1\u4E60\u5251\u58EB")"},
        {"🌱", R"("\uD83C\uDF31")"},
        // A stray byte cannot be kept as text; it becomes the replacement character and the rest survives.
        {"a\xff"
         "b",
         R"("a\uFFFDb")"},
        {"\xe8\xa7", R"("\uFFFD\uFFFD")"},
        {"\xed\xa0\x80", R"("\uFFFD\uFFFD\uFFFD")"},
        {"\xc0\xaf", R"("\uFFFD\uFFFD")"},
    };
    for (const Case& c : cases) {
        std::string out;
        JsonMapper::writeString(out, c.text);
        EXPECT_EQ(out, c.json) << "for " << c.text;
        // Checked byte by byte as well, so the output reads the same in whatever ASCII-compatible
        // encoding a reader assumes.
        for (char ch : out)
            EXPECT_TRUE(ch >= 32 && ch <= 126) << "byte " << int(static_cast<unsigned char>(ch)) << " in " << out;
    }
}

TEST(JsonMapperTest, RoundTripKeepsEveryValue)
{
    std::vector<RoleData> roles(2);
    roles[0].name = "赤焰贤者 \"🔥\"\n";
    roles[0].icon = "Icon_FlameSage";
    roles[0].nowLevel = 2147483647;
    // Spelled as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written as a negated int literal.
    roles[0].atk = -2147483647 - 1;
    roles[1].name = "";
    MoneyData money;
    money.money = INT64_MAX;
    money.moneyEarnings = INT64_MIN;
    std::vector<MonsterInfo> monsters(1);
    // 1.2 has no exact binary form. The exact comparison at the end holds only if the written text
    // has enough digits to lead back to the same float.
    monsters[0].atkOffset = 1.2f;

    std::string error;
    std::vector<RoleData> rolesBack;
    ASSERT_TRUE(JsonMapper::fromJson(JsonMapper::toJson(roles), rolesBack, error)) << error;
    EXPECT_EQ(JsonMapper::toJson(rolesBack), JsonMapper::toJson(roles));
    EXPECT_EQ(rolesBack[0].name, roles[0].name);
    MoneyData moneyBack;
    ASSERT_TRUE(JsonMapper::fromJson(JsonMapper::toJson(money), moneyBack, error)) << error;
    EXPECT_EQ(moneyBack.money, INT64_MAX);
    EXPECT_EQ(moneyBack.moneyEarnings, INT64_MIN);
    std::vector<MonsterInfo> monstersBack;
    ASSERT_TRUE(JsonMapper::fromJson(JsonMapper::toJson(monsters), monstersBack, error)) << error;
    EXPECT_EQ(monstersBack[0].atkOffset, 1.2f);
}

TEST(JsonMapperTest, ReadingSkipsUnknownMembersAndKeepsDefaultsForMissingOnes)
{
    std::string error;
    MoneyData money;
    // Members may come in any order, and an unknown one is skipped with everything nested in it:
    // money after gems is still read. What the text omits, such as focus, keeps the value of a
    // freshly built object.
    ASSERT_TRUE(JsonMapper::fromJson(R"({"key":7,"gems":{"a":[1,2,{"b":null}]},"money":5})", money, error)) << error;
    EXPECT_EQ(money.key, 7);
    EXPECT_EQ(money.money, 5);
    EXPECT_EQ(money.focus, 10000);
    EXPECT_EQ(money.moneyClickEarnings, 60);

    // An entry lacking nowLevel reads as level 1 with the stats it stores.
    std::vector<RoleData> roles;
    // Hex digits of an escape are accepted in both cases, although the writer uses upper case
    // only.
    ASSERT_TRUE(JsonMapper::fromJson(R"([{"id":0,"name":"\u89c1\u4E60","nowAtk":40,"nowHp":300}])", roles, error));
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0].nowLevel, 1);
    EXPECT_EQ(roles[0].nowAtk, 40);
    EXPECT_EQ(roles[0].nowHp, 300);
    EXPECT_EQ(roles[0].name, "见习");

    // null is the mapper's absent string.
    std::vector<MonsterInfo> monsters;
    // A whole number is accepted for a float member; the reverse, 1.5 for an int, is refused in
    // the next test.
    ASSERT_TRUE(JsonMapper::fromJson(R"([{"res":null,"atkOffset":2}])", monsters, error)) << error;
    EXPECT_EQ(monsters[0].res, "");
    EXPECT_EQ(monsters[0].atkOffset, 2.0f);
}

TEST(JsonMapperTest, ValuesOfTheWrongTypeOrRangeFailWithTheirPath)
{
    struct Case {
        std::string text;
        std::string fragment;
    };
    // The numbers sit just past the limits: 2147483648 is one above the largest int,
    // 9223372036854775808 one above INT64_MAX, and 18446744073709551616 is 2 to the power 64, too
    // large even for an unsigned 64-bit value. 1e400 exceeds a double, so it fails while parsing
    // and its message has no member path.
    const std::vector<Case> moneyCases = {
        {R"({"money":"lots"})", "money: expected a whole number"},
        {R"({"focus":2147483648})", "focus: expected a whole number from -2147483648 to 2147483647"},
        {R"({"focus":-2147483649})", "focus: expected a whole number"},
        {R"({"money":9223372036854775808})", "money: expected a whole number"},
        {R"({"money":18446744073709551616})", "money: expected a whole number"},
        {R"({"money":1e400})", "number overflow"},
        {R"({"key":1.5})", "key: expected a whole number"},
        {R"({"key":true})", "key: expected a whole number"},
        {R"({"key":null})", "key: expected a whole number"},
        {R"([])", "expected an object, found an array"},
        {R"("text")", "expected an object, found a string"},
    };
    for (const Case& c : moneyCases) {
        MoneyData money;
        std::string error;
        EXPECT_FALSE(JsonMapper::fromJson(c.text, money, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
    }

    // Indexes in the path count from zero, so [1] is the second entry; the first one is valid. A 1
    // does not pass for true.
    const std::vector<Case> listCases = {
        {R"([{"isUnlock":true},{"isUnlock":1}])", "[1].isUnlock: expected true or false"},
        {R"([{"name":5}])", "[0].name: expected a string"},
        {R"([3])", "[0]: expected an object"},
        {R"({"id":0})", "expected an array"},
    };
    for (const Case& c : listCases) {
        std::vector<SceneData> scenes;
        std::string error;
        EXPECT_FALSE(JsonMapper::fromJson(c.text, scenes, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " gave: " << error;
    }

    std::vector<MonsterInfo> monsters;
    std::string error;
    // 1e39 is a valid double but exceeds the largest float, about 3.4e38, and must fail rather
    // than turn into infinity.
    EXPECT_FALSE(JsonMapper::fromJson(R"([{"atkOffset":1e39}])", monsters, error));
    EXPECT_NE(error.find("[0].atkOffset: expected a number within the range of a float"), std::string::npos) << error;
}

TEST(JsonMapperTest, HostileTextIsRejectedWithoutThrowing)
{
    // Covers cut-off text, nesting far past the limit, broken UTF-8 (a stray byte, a missing
    // continuation byte, an encoded surrogate, a code point above U+10FFFF), bad escapes, a raw
    // zero byte, bad numbers and trailing text. The entry with the zero byte passes its length,
    // 16, because a string built from the pointer alone would end at that byte.
    const std::vector<std::string> texts = {
        "",
        "{",
        R"({"money":10)",
        std::string(200000, '['),
        std::string(200000, '[') + std::string(200000, ']'),
        [] {
            std::string deep;
            for (int i = 0; i < 50000; ++i)
                deep += R"({"a":)";
            return deep + "1" + std::string(50000, '}');
        }(),
        "[{\"name\":\"\xff\"}]",
        "[{\"name\":\"\xc3\x28\"}]",
        "[{\"name\":\"\xed\xa0\x80\"}]",
        "[{\"name\":\"\xf4\x90\x80\x80\"}]",
        R"([{"name":"\uD800"}])",
        R"([{"name":"\u12"}])",
        std::string("[{\"name\":\"a\0b\"}]", 16),
        "[1e999999]",
        "[-]",
        "\xef\xbb\xbf[]x",
    };
    for (const std::string& text : texts) {
        std::vector<SceneData> scenes;
        std::string error;
        EXPECT_FALSE(JsonMapper::fromJson(text, scenes, error)) << text.substr(0, 40);
        // A refusal must always come with a reason, since callers put it in front of the user or
        // into the log.
        EXPECT_FALSE(error.empty());
    }
}

TEST(JsonMapperTest, NestingUpToTheLimitIsAccepted)
{
    nlohmann::json out;
    std::string error;
    // Both sides of the boundary: 64 open brackets pass and 65 fail, so an off-by-one in the depth
    // count shows up here.
    EXPECT_TRUE(JsonMapper::parse(std::string(64, '[') + std::string(64, ']'), out, error)) << error;
    EXPECT_FALSE(JsonMapper::parse(std::string(65, '[') + std::string(65, ']'), out, error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
}

} // namespace
