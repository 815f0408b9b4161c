#pragma once
#include "Value.h"
#include <QString>
#include <vector>

namespace vbs {

enum class Tok : uint8_t {
    Ident, Number, String, Date, Newline, Colon, Comma, Dot, LParen, RParen,
    Plus, Minus, Star, Slash, Backslash, Caret, Amp, Eq, Ne, Lt, Le, Gt, Ge, Eof
};

// Reserved words and the contextual words the parser looks for; 0 for other names.
enum Kw : uint8_t {
    K_None, K_And, K_ByRef, K_ByVal, K_Call, K_Case, K_Class, K_Const, K_Default, K_Dim, K_Do,
    K_Each, K_Else, K_ElseIf, K_Empty, K_End, K_Eqv, K_Erase, K_Error, K_Exit, K_Explicit,
    K_False, K_For, K_Function, K_Get, K_GoTo, K_If, K_Imp, K_In, K_Is, K_Let, K_Loop, K_Me,
    K_Mod, K_New, K_Next, K_Not, K_Nothing, K_Null, K_On, K_Option, K_Or, K_Preserve,
    K_Private, K_Property, K_Public, K_ReDim, K_Resume, K_Select, K_Set, K_Step, K_Stop, K_Sub,
    K_Then, K_To, K_True, K_Until, K_Wend, K_While, K_With, K_Xor
};

struct Token {
    Tok type = Tok::Eof;
    Kw kw = K_None;
    bool bracketed = false;
    bool spaceBefore = false;
    int line = 0, col = 0;
    QString text;  // identifiers: as written; strings: the value
    QString lower; // identifiers: lower case
    Value value;   // numbers and dates
};

// Splits source text into tokens; throws a compile VbsError on a lexical error.
std::vector<Token> tokenize(const QString &src, int firstLine = 1);
// True for words that can never be a variable or procedure name.
bool isReserved(Kw k);

} // namespace vbs
