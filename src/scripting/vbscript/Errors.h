#pragma once
#include <QString>

namespace vbs {

// A script failure: the language's error number, its text and where it happened.
struct VbsError {
    int number = 0;
    QString description;
    QString source;
    int line = 0;   // 1-based, 0 when unknown
    int column = 0; // 1-based, 0 when unknown
    bool compile = false;
    bool abort = false; // the host stopped the script: never caught by On Error
};

// The standard text of an error number, or "Unknown runtime error".
QString errorText(int number);
[[noreturn]] void throwError(int number, const QString &detail = QString());
[[noreturn]] void throwCompileError(int number, int line, int column);

// The numbers used throughout the engine.
enum ErrNo {
    E_InvalidCall = 5, E_Overflow = 6, E_OutOfMemory = 7, E_Subscript = 9, E_ArrayLocked = 10,
    E_DivZero = 11, E_TypeMismatch = 13, E_OutOfStack = 28, E_NotDefined = 35, E_ObjNotSet = 91,
    E_ForNotInit = 92, E_InvalidNull = 94, E_ObjRequired = 424, E_CantCreate = 429,
    E_NoMember = 438, E_WrongArgs = 450, E_NotCollection = 451, E_ArgNotOptional = 449,
    E_KeyExists = 457, E_Undefined = 500, E_IllegalAssign = 501, E_ClassNotDefined = 506,
    E_NotFound = 32811, E_FileNotFound = 53, E_FileExists = 58, E_BadFileMode = 54,
    E_PathNotFound = 76, E_PermissionDenied = 70, E_InputPastEnd = 62
};

} // namespace vbs
