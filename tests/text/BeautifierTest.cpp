#include "BeautifierFunctions.h"

#include <gtest/gtest.h>

TEST(ClosingTagFor, Cases)
{
    struct Case { const char16_t *line; int caret; const char16_t *tag; };
    const Case cases[] = {
        {u"<table border=1", 15, u"</table>"},
        {u"<p", 2, u"</p>"},
        {u"x <p class=\"a\">text <b", 22, u"</b>"},
        {u"<table border=1", 6, u"</table>"}, // caret inside: name is cut at the caret
        {u"<br", 3, u"</br>"},               // element names are not checked
        {u"<!--", 4, u"</!-->"},
        {u"<br/", 4, u""},
        {u"</p", 3, u""},
        {u"a > b", 5, u""},
        {u"<a>b", 4, u""},
        {u"<", 1, u""},                      // nothing between "<" and the caret
        {u"<p", 0, u""},
        {u"<p", 99, u"</p>"},                // a caret past the end counts as the end
        {u"", 0, u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClosingTagFor(c.line, c.caret), QStringView(c.tag)) << QStringView(c.line).toString().toStdString();
}

TEST(PrettyLine, Cases)
{
    struct Case { const char16_t *line, *token, *result; };
    const Case cases[] = {
        {u"f(a,b,  c) // x,y", u"//", u"f(a, b,  c) // x,y"},
        {u"s = \"a,b\",c", u"//", u"s = \"a,b\", c"},
        {u"s = \"a,b,c", u"//", u"s = \"a,b,c"},      // odd number of quotes
        {u"// only, a comment", u"//", u" // only, a comment"},
        {u"x = 1// c", u"//", u"x = 1 // c"},
        {u"f(a,b)", u"", u"f(a,b)"},                  // no comment token: unchanged
        {u"f(a,b) ' c", u"'", u"f(a, b) ' c"},
        {u"a,", u"//", u"a, "},
        {u"", u"//", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrettyLine(c.line, c.token), QStringView(c.result)) << QStringView(c.line).toString().toStdString();
}
