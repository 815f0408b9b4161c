/*
 * Maps error numbers to their standard messages and builds the VbsError exceptions the engine
 * throws. throwError is for runtime errors and can append a quoted detail; throwCompileError also
 * records the line and column and marks the error as a compilation error. Both take the
 * description from the same table through errorText and set a source text naming the kind of
 * error.
 */
#include "Errors.h"
#include <QHash>

namespace vbs {

static const QHash<int, QString> &texts()
{
    // Built once on first use and shared by every call; a function-local static is initialized
    // once even when first reached from several threads. Numbers missing from it give the
    // unknown-error text in errorText.
    static const QHash<int, QString> t = {
        {5, "Invalid procedure call or argument"}, {6, "Overflow"}, {7, "Out of memory"},
        {9, "Subscript out of range"}, {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"}, {13, "Type mismatch"}, {14, "Out of string space"},
        {28, "Out of stack space"}, {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"}, {51, "Internal error"}, {52, "Bad file name or number"},
        {53, "File not found"}, {54, "Bad file mode"}, {55, "File already open"},
        {57, "Device I/O error"}, {58, "File already exists"}, {61, "Disk full"},
        {62, "Input past end of file"}, {67, "Too many files"}, {68, "Device unavailable"},
        {70, "Permission denied"}, {71, "Disk not ready"}, {74, "Can't rename with different drive"},
        {75, "Path/File access error"}, {76, "Path not found"},
        {91, "Object variable not set"}, {92, "For loop not initialized"},
        {94, "Invalid use of Null"}, {322, "Can't create necessary temporary file"},
        {424, "Object required"}, {429, "ActiveX component can't create object"},
        {430, "Class doesn't support Automation"}, {432, "File name or class name not found during Automation operation"},
        {438, "Object doesn't support this property or method"}, {440, "Automation error"},
        {445, "Object doesn't support this action"}, {446, "Object doesn't support named arguments"},
        {447, "Object doesn't support current locale setting"}, {448, "Named argument not found"},
        {449, "Argument not optional"}, {450, "Wrong number of arguments or invalid property assignment"},
        {451, "Object not a collection"}, {453, "Specified DLL function not found"},
        {457, "This key is already associated with an element of this collection"},
        {458, "Variable uses an Automation type not supported in VBScript"},
        {462, "The remote server machine does not exist or is unavailable"},
        {481, "Invalid picture"}, {500, "Variable is undefined"}, {501, "Illegal assignment"},
        {502, "Object not safe for scripting"}, {503, "Object not safe for initializing"},
        {504, "Object not safe for creating"}, {505, "Invalid or unqualified reference"},
        {506, "Class not defined"}, {507, "An exception occurred"},
        {1001, "Out of memory"}, {1002, "Syntax error"}, {1003, "Expected ':'"},
        {1005, "Expected '('"}, {1006, "Expected ')'"}, {1007, "Expected ']'"},
        {1010, "Expected identifier"}, {1011, "Expected '='"}, {1012, "Expected 'If'"},
        {1013, "Expected 'To'"}, {1014, "Expected 'End'"}, {1015, "Expected 'Function'"},
        {1016, "Expected 'Sub'"}, {1017, "Expected 'Then'"}, {1018, "Expected 'Wend'"},
        {1019, "Expected 'Loop'"}, {1020, "Expected 'Next'"}, {1021, "Expected 'Case'"},
        {1022, "Expected 'Select'"}, {1023, "Expected expression"}, {1024, "Expected statement"},
        {1025, "Expected end of statement"}, {1026, "Expected integer constant"},
        {1027, "Expected 'While' or 'Until'"}, {1028, "Expected 'While', 'Until' or end of statement"},
        {1029, "Expected 'With'"}, {1030, "Identifier too long"}, {1031, "Invalid number"},
        {1032, "Invalid character"}, {1033, "Unterminated string constant"},
        {1034, "Unterminated comment"}, {1037, "Invalid use of 'Me' keyword"},
        {1038, "'loop' without 'do'"}, {1039, "Invalid 'exit' statement"},
        {1040, "Invalid 'for' loop control variable"}, {1041, "Name redefined"},
        {1042, "Must be first statement on the line"}, {1043, "Cannot assign to non-ByVal argument"},
        {1044, "Cannot use parentheses when calling a Sub"}, {1045, "Expected literal constant"},
        {1046, "Expected 'In'"}, {1047, "Expected 'Class'"}, {1048, "Must be defined inside a Class"},
        {1049, "Expected Let or Set or Get in property declaration"}, {1050, "Expected 'Property'"},
        {1051, "Number of arguments must be consistent across property declarations"},
        {1052, "Cannot have multiple default property/method in a Class"},
        {1053, "Class initialize or terminate do not have arguments"},
        {1054, "Property Set or Let must have at least one argument"},
        {1055, "Unexpected 'Next'"}, {1056, "'Default' can be specified only on 'Property Get'"},
        {1057, "'Default' must go together with 'Public'"},
        {1058, "'Default' can only be on Property Get"},
        {5016, "Regular Expression object expected"}, {5017, "Syntax error in regular expression"},
        {5018, "Unexpected quantifier"}, {5019, "Expected ']' in regular expression"},
        {5020, "Expected ')' in regular expression"}, {5021, "Invalid range in character set"},
        {32811, "Element not found"},
    };
    return t;
}

QString errorText(int number)
{
    // texts() returns the same static object both times, so comparing against its end is valid.
    auto it = texts().find(number);
    return it == texts().end() ? QStringLiteral("Unknown runtime error") : *it;
}

void throwError(int number, const QString &detail)
{
    VbsError e;
    e.number = number;
    e.description = errorText(number);
    // A detail such as a name is appended in quotes: throwError(500, "x") gives "Variable is
    // undefined: 'x'". For E_NoMember the detail is dropped and only the bare text remains.
    if (!detail.isEmpty() && number != E_NoMember) e.description += QStringLiteral(": '") + detail + QLatin1Char('\'');
    // line and column stay 0: a runtime error is thrown without a position.
    e.source = QStringLiteral("Microsoft VBScript runtime error");
    throw e;
}

void throwCompileError(int number, int line, int column)
{
    VbsError e;
    e.number = number;
    e.description = errorText(number);
    e.source = QStringLiteral("Microsoft VBScript compilation error");
    e.line = line;
    e.column = column;
    // compile lets callers tell a compilation failure from a runtime one; Engine copies it into
    // ScriptError.
    e.compile = true;
    throw e;
}

} // namespace vbs
