/*
 * Tests the option-list parser: names followed by values, given after "=" or a blank, where a
 * value is a word or a braced string with backslash escapes, read back as text, a list or a
 * boolean. Broken syntax throws a KitError that carries the syntax error number and the API name
 * handed to Parse. The third argument of Parse names flags that may stand alone. BracedString
 * quotes any text so that Parse reads it back unchanged.
 */
#include "pdfkit/KitError.h"
#include "pdfkit/OptionList.h"

#include <gtest/gtest.h>

using pdfkit::BracedString;
using pdfkit::KitError;
using pdfkit::OptionList;

TEST(OptionList, ReadsWordsBracedStringsAndLists)
{
    // Inside braces the escaped brace stays in the text, giving a b}c; a list splits on runs of
    // blanks; braces keep the = of x=y as text.
    OptionList list = OptionList::Parse(
        "masterpassword={a b\\}c} permissions={nomodify  noforms} optimize=true password {x=y}", "begin_document");
    EXPECT_EQ(list.Text("masterpassword"), "a b}c");
    EXPECT_EQ(list.List("permissions"), (std::vector<std::string>{"nomodify", "noforms"}));
    EXPECT_TRUE(list.Bool("optimize", false));
    EXPECT_EQ(list.Text("password"), "x=y");
    EXPECT_FALSE(list.Has("userpassword"));
    // Blanks alone parse to no options, so allowing none has nothing to refuse.
    EXPECT_NO_THROW(OptionList::Parse(" \t", "x").AllowOnly({}));
}

TEST(OptionList, FlagsStandAloneOrTakeAValue)
{
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {{"adjustpage", true},
                 {"adjustpage true", true},
                 {"adjustpage=false", false},
                 {"adjustpage false", false},
                 {"", false}};
    // Named as a flag, adjustpage alone means true, yet it still takes a value after "=" or a
    // blank; empty text leaves the default.
    for (const Case& c : cases)
        EXPECT_EQ(OptionList::Parse(c.text, "fit_pdi_page", {"adjustpage"}).Bool("adjustpage", false), c.expected)
            << c.text;
}

TEST(OptionList, RefusesBrokenLists)
{
    const char* broken[] = {
        "password",          // no value
        "password {abc",     // brace not closed
        "password {abc\\}",  // escaped brace does not close
        "password {a}b",     // text glued to a closing brace
        "password a}b",      // stray brace
        "password a\\b",     // backslash outside braces
        "=x",                // no name
        "password {ab\\",    // backslash at the end
        "pass-word=x",       // not a name
    };
    // Every text must throw; reaching ADD_FAILURE means it was accepted.
    for (const char* text : broken) {
        try {
            OptionList::Parse(text, "open_pdi_document");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const KitError& e) {
            EXPECT_EQ(e.Number(), pdfkit::kErrOptionSyntax) << text;
            EXPECT_EQ(e.ApiName(), "open_pdi_document");
        }
    }
}

TEST(OptionList, UnknownOptionsAndBadBooleansAreErrors)
{
    OptionList list = OptionList::Parse("optimize=maybe userpassword=x", "begin_document");
    // AllowOnly throws for userpassword, and Bool throws because "maybe" is neither true nor
    // false.
    EXPECT_THROW(list.AllowOnly({"optimize"}), KitError);
    EXPECT_THROW(list.Bool("optimize", false), KitError);
}

TEST(OptionList, BracedStringKeepsAnyPasswordWhole)
{
    const std::string passwords[] = {"plain", "with blanks",      "{braces}", "back\\slash", "}",
                                     "\\",    "x} permissions={", "a\\}b",    "é ü 😀",       ""};
    for (const std::string& password : passwords) {
        // Each password, even one that would close its braces and start a permissions option, must
        // come back whole, with nothing leaking into other options.
        OptionList list = OptionList::Parse("masterpassword=" + BracedString(password) + " optimize=true", "t");
        EXPECT_EQ(list.Text("masterpassword"), password);
        EXPECT_FALSE(list.Has("permissions")) << password;
        EXPECT_TRUE(list.Bool("optimize", false)) << password;
    }
}
