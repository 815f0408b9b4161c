// Feeds arbitrary text to the HTML converter and the other text functions. None of them may
// crash, hang or read out of bounds, and key encoding must always give the text back.
#include "BeautifierFunctions.h"
#include "FindHelpers.h"
#include "HtmlToText.h"
#include "InsertionText.h"
#include "KeyCoding.h"
#include "LineCommands.h"
#include "RegexSearch.h"
#include "TextManipulation.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line doubles as search string, key and template.
    const qsizetype lf = text.indexOf(u'\n');
    const QString head = lf < 0 ? text.left(8) : text.left(lf);

    HtmlToText(text, head);
    SplitAttributes(text, u" ");
    ReplaceNoCase(text, head, u"x");
    StripQuotes(text);

    using namespace TextManipulation;
    FastReplace(text, head, u"xy"_qs, 1 + (size % 7), 3, size % 2);
    DistinctPieces(text, head);
    CountOccurrences(text, head, int(size % 2));
    SimilarityRatio(text, head);
    SortLines(text);
    SpacesToTabs(text, 4);
    TabsToSpaces(text, 4);
    ClosingTagFor(text, int(size % 40));
    PrettyLine(text, head.left(2));
    FormatDatePattern(QDateTime::currentDateTime(), text);

    // The find dialog's inputs: the first line as pattern and replacement, the text to search.
    RegexSearch re(head, size % 2, size % 3 == 0, QDeadlineTimer(200));
    const qsizetype from = qsizetype(size % 17) % (text.size() + 1);
    const RegexSearch::Match next = re.next(text, from, text.size());
    if (next.found() && (next.start < from || next.end() > text.size()))
        std::abort();
    re.previous(text, text.size() - from, 0);
    for (const RegexSearch::Match &m : re.all(text, 0, text.size()))
        RegexSearch::Substitute(head, m);
    CheckedGotoText(head, GotoWhat(size % 3), int(size % 100), 1);

    if (!head.isEmpty()
        && KeyCoding::DecodeText(KeyCoding::EncodeText(text, head), head) != text)
        std::abort();
    return 0;
}
