#include "IniReader.h"
#include "TestFolder.h"

#include <gtest/gtest.h>
#include <QFile>

#include <optional>

namespace {

struct Lookup {
    const char* section;
    const char* key;
    std::optional<QString> value;  // nullopt: not found
};

// The name becomes the gtest instance name, so it must be unique across kCases and use only
// letters, digits and underscores. loads is the expected return of LoadFromBytes.
struct Case {
    const char* name;
    QByteArray bytes;
    bool loads;
    std::vector<Lookup> lookups;
};

// gtest finds this overload by argument-dependent lookup, so a failure prints only the case name
// instead of a dump of the bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Naming function for INSTANTIATE_TEST_SUITE_P; each instance is reported under its Case name.
std::string Name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class IniFormat : public ::testing::TestWithParam<Case> {};

TEST_P(IniFormat, ReadsAsTheFormatSays)
{
    const Case& c = GetParam();
    // An empty path is enough here, because LoadFromBytes reads the given buffer and not a file.
    CIniReader reader(QString{});
    // The lookups still run when the load fails. This lets the tab-indent case check that keys
    // read before the stop are kept and keys after it are not.
    EXPECT_EQ(reader.LoadFromBytes(c.bytes), c.loads);
    for (const Lookup& l : c.lookups) {
        const QString got = reader.GetValue(l.section, l.key, "<none>");
        if (l.value)
            EXPECT_EQ(got, *l.value) << l.section << "/" << l.key;
        else
            EXPECT_EQ(got, "<none>") << l.section << "/" << l.key;
    }
}

// Worked example from BlanksAroundEqualsStay: for "key = value" the key is "key " and the value "
// value", so a lookup of "key" finds nothing. Comment markers count only at the start of a line or
// before the first '='; later '=' and '#' stay in the value.
const Case kCases[] = {
    {"KeysInSections",
     "[Menu]\r\nFile=Datei\r\nOpen...=Oeffnen...\r\n[Messages]\nMD1=Eins*Zwei\n",
     true,
     {{"Menu", "File", "Datei"},
      {"Menu", "Open...", "Oeffnen..."},
      {"Messages", "MD1", "Eins*Zwei"},
      {"Messages", "File", std::nullopt}}},
    {"NamesIgnoreCaseOfLetters", "[MENU]\nFILE=Datei\n", true, {{"menu", "file", "Datei"}}},
    {"CommentsAreNoKeys",
     "; head\n# also\n[Menu]\n;File=x\n#Edit=y\nView=Ansicht ; not a comment\n",
     true,
     {{"Menu", "File", std::nullopt}, {"Menu", "Edit", std::nullopt}, {"Menu", "View", "Ansicht ; not a comment"}}},
    {"SemicolonBeforeEqualsMakesAComment", "[Menu]\na;b=c\n", true, {{"Menu", "a;b", std::nullopt}}},
    {"ValueKeepsFurtherEqualsAndHash", "[S]\nk=a=b#c\n", true, {{"S", "k", "a=b#c"}}},
    {"BlanksAroundEqualsStay", "[S]\nkey = value\n", true, {{"S", "key", std::nullopt}, {"S", "key ", " value"}}},
    {"SectionNameKeepsBlanks",
     "[ Messages ]\nMD1=x\n",
     true,
     {{"Messages", "MD1", std::nullopt}, {" Messages ", "MD1", "x"}}},
    {"HeaderRunsToLastBracket", "[Menu] remark ] end\nk=v\n", true, {{"Menu] remark ", "k", "v"}}},
    {"HeaderWithoutCloseIsSkipped", "[Menu]\n[Broken\nk=v\n", true, {{"Menu", "k", "v"}}},
    {"RepeatedSectionFeedsTheFirst",
     "[Messages]\nMD1=first\nMD2=two\n[Messages]\nMD1=later\nMD3=three\n",
     true,
     {{"Messages", "MD1", "later"}, {"Messages", "MD2", "two"}, {"Messages", "MD3", "three"}}},
    {"HeadersDifferingInCaseAreOneSection",
     "[menu]\na=1\n[MENU]\nb=2\n",
     true,
     {{"Menu", "a", "1"}, {"Menu", "b", "2"}}},
    {"RepeatedKeyTakesLaterValue", "[S]\nk=1\nk=2\n", true, {{"S", "k", "2"}}},
    {"KeysBeforeAnyHeaderGoToEmptySection", "k=v\n", true, {{"", "k", "v"}, {"Menu", "k", std::nullopt}}},
    {"NoSectionNoKeysFails", "; only a comment\nplain line\n", false, {}},
    {"EmptyFileFails", "", false, {}},
    {"ByteOrderMarkStopsTheLoad", "\xEF\xBB\xBF[Menu]\nFile=Datei\n", false, {{"Menu", "File", std::nullopt}}},
    {"TabIndentStopsTheLoadKeepingWhatWasRead",
     "[Menu]\nFile=Datei\n\tEdit=x\nView=y\n",
     false,
     {{"Menu", "File", "Datei"}, {"Menu", "View", std::nullopt}}},
    {"BlankIndentIsPartOfTheKey",
     "[Menu]\n  File=Datei\n",
     true,
     {{"Menu", "File", std::nullopt}, {"Menu", "  File", "Datei"}}},
    {"HighByteAtLineStartStops", "[Menu]\n\xE4=x\n", false, {}},
    {"BrokenLinesAreSkipped", "[Menu]\nno marks here\n\r\n\nFile=Datei\n", true, {{"Menu", "File", "Datei"}}},
    {"CtrlZEndsTheFile",
     "[Menu]\nFile=Datei\n\x1A"
     "Edit=x\n",
     true,
     {{"Menu", "Edit", std::nullopt}}},
    {"LastLineWithoutNewline", "[Menu]\nFile=Datei", true, {{"Menu", "File", "Datei"}}},
    {"ValidUtf8IsReadAsUtf8",
     "[Menu]\nOpen...=\xC3\x96"
     "ffnen\n",
     true,
     {{"Menu", "Open...",
       QString::fromUtf8("\xC3\x96"
                         "ffnen")}}},
    {"OtherBytesAreWindows1252",
     "[Menu]\nOpen...=\xD6"
     "ffnen \x80\n",
     true,
     {{"Menu", "Open...",
       QString::fromUtf8("\xC3\x96"
                         "ffnen \xE2\x82\xAC")}}},
};

// Each instance is reported as Files/IniFormat.ReadsAsTheFormatSays/<case name>.
INSTANTIATE_TEST_SUITE_P(Files, IniFormat, ::testing::ValuesIn(kCases), Name);

TEST(IniReader, LoadsFromTheFileAndRefusesMissingOrHugeFiles)
{
    // TestFolder provides a scratch folder for the .lng files written below.
    TestFolder dir;
    QFile file(dir.QPath("German.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Menu]\r\nFile=Datei\r\n");
    file.close();
    CIniReader reader(dir.QPath("German.lng"));
    ASSERT_TRUE(reader.Load());
    EXPECT_EQ(reader.GetValue("Menu", "File", ""), "Datei");

    // A path with no file behind it makes Load return false.
    EXPECT_FALSE(CIniReader(dir.QPath("missing.lng")).Load());

    QFile huge(dir.QPath("Huge.lng"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("[Menu]\n");
    // Together with the 7 bytes of "[Menu]\n", the file is exactly 7 bytes over kMaxFileSize, so
    // the limit is tested just past its edge.
    huge.write(QByteArray(CIniReader::kMaxFileSize, 'x'));
    huge.close();
    EXPECT_FALSE(CIniReader(dir.QPath("Huge.lng")).Load());
}

TEST(IniReader, SetValueCreatesOnlyWhenAsked)
{
    // The reader has no sections yet, so every pair starts out unknown.
    CIniReader reader(QString{});
    // Without the create flag, SetValue refuses an unknown pair and returns false.
    EXPECT_FALSE(reader.SetValue("S", "k", "v", false));
    EXPECT_TRUE(reader.SetValue("S", "k", "v", true));
    // A lowercase section and an uppercase key still hit the pair created above, so the update
    // succeeds and GetValue later returns "w".
    EXPECT_TRUE(reader.SetValue("s", "K", "w", false));
    EXPECT_EQ(reader.GetValue("S", "k", ""), "w");
    // An existing section is not enough: an unknown key in it is still refused without the create
    // flag.
    EXPECT_FALSE(reader.SetValue("S", "other", "x", false));
    EXPECT_FALSE(reader.AddSectionComment("none", "c"));
    // With a single section present, a first argument of 7 gives -1.
    EXPECT_EQ(reader.FindKey(7, "k"), -1);
}

}  // namespace
