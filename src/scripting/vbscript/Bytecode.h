#pragma once
#include "Value.h"
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace vbs {

// Instructions of the stack machine. Variables are addressed by slot: Loc (frame slot),
// Glb (engine-wide global slot), Fld (field of the running class instance).
enum class Op : uint8_t {
    Nop, Line /* unused: statement lines live in Proc::lines */, PushConst, PushInt, PushEmpty, PushNull, PushNothing, PushMe, Pop, Dup,
    LdLoc, LdGlb, LdFld, StLoc, StGlb, StFld, SetLoc, SetGlb, SetFld,
    RefLoc, RefGlb, RefFld,
    // a: slot, b: number of subscripts on the stack
    IdxLoc, IdxGlb, IdxFld, RefIdxLoc, RefIdxGlb, RefIdxFld, StIdxLoc, StIdxGlb, StIdxFld,
    SetIdxLoc, SetIdxGlb, SetIdxFld,
    CallGlb, CallBuiltin, CallMember, StMember, SetMember, CallMe, StMe, SetMe, Index, StIndex, SetIndex,
    Add, Sub, Mul, Div, IDiv, Mod, Pow, Neg, Concat, Eq, Ne, Lt, Le, Gt, Ge, Is, Not, And, Or, Xor, Eqv, Imp,
    ConcatLoc, ConcatGlb, // x = x & <value>, appending in place
    Jmp, JmpF, JmpT,
    ForInit, ForStep, ForEachInit, ForEachStep,
    Ret, OnErrResume, OnErrGoto0, New, ReDim, ReDimPreserve, Erase, DimArray, StConstGlb,
    Execute, ExecuteGlobal, Eval, CaseEq, CaseCmp,
    // an undeclared name assigned in a procedure: a member of a global object when one has it, else a local
    LdLocM, StLocM, SetLocM, RefLocM,
    Fail, // raises run-time error a
    MovLoc, // local a = local b
    // Add, Sub, Mul, Mod, Eq..Ge with the places of their operands fixed (the bits of c, 0 to 3),
    // so that the interpreter's handler knows them without testing
    FAdd0, FAdd1, FAdd2, FAdd3, FSub0, FSub1, FSub2, FSub3, FMul0, FMul1, FMul2, FMul3, FMod0, FMod1, FMod2, FMod3, FEq0, FEq1, FEq2, FEq3, FNe0, FNe1, FNe2, FNe3, FLt0, FLt1, FLt2, FLt3, FLe0, FLe1, FLe2, FLe3, FGt0, FGt1, FGt2, FGt3, FGe0, FGe1, FGe2, FGe3
};
// The operation a specialised binary instruction performs.
inline Op baseOp(Op o)
{
    static const Op bases[] = {Op::Add, Op::Sub, Op::Mul, Op::Mod, Op::Eq, Op::Ne, Op::Lt, Op::Le, Op::Gt, Op::Ge};
    return o >= Op::FAdd0 ? bases[(int(o) - int(Op::FAdd0)) / 4] : o;
}
inline Op specialised(Op base, int c)
{
    static const Op bases[] = {Op::Add, Op::Sub, Op::Mul, Op::Mod, Op::Eq, Op::Ne, Op::Lt, Op::Le, Op::Gt, Op::Ge};
    for (int k = 0; k < 10; ++k)
        if (bases[k] == base) return Op(int(Op::FAdd0) + k * 4 + (c & 3));
    return base;
}

struct Ins {
    Op op;
    uint8_t c = 0; // small extra operand
    uint8_t h = 0; // comparisons: 1 the left operand, 2 the right one is a numeric literal
    int32_t a = 0;
    int32_t b = 0;
    int32_t d = 0; // jump target of loop instructions
};

// Variable addresses packed in one operand for the rarer instructions.
enum VarKind { VLoc = 0, VGlb = 1, VFld = 2 };
inline int32_t packVar(int kind, int idx) { return (kind << 28) | idx; }
inline int varKind(int32_t p) { return (p >> 28) & 3; }
inline int varIndex(int32_t p) { return p & 0x0FFFFFFF; }

struct ClassDef;

struct MemberCache {
    const void *key = nullptr;
    int id = -1;
};

struct Proc {
    enum Kind { Global, Sub, Function, PropGet, PropLet, PropSet };
    QString name;
    Kind kind = Global;
    int nparams = 0;
    std::vector<bool> byval;
    int nlocals = 1; // slot 0 holds the return value; parameters follow
    bool explicitVars = false;
    bool isPublic = true;
    ClassDef *cls = nullptr;
    std::vector<Ins> code;
    std::vector<Value> consts;
    std::vector<QString> names; // member names, lower case
    std::vector<MemberCache> caches;
    QHash<QString, int> locals; // lower-case name to slot, for Eval and Execute
    struct Line { int pc, line, col, resume = -1; }; // resume: where On Error Resume Next goes on
    std::vector<Line> lines; // statement starts in code order
};

struct ClassDef {
    QString name;
    struct Field { QString name; bool isPublic; std::vector<int32_t> dims; bool isArray = false; };
    struct Member { QString name; bool isPublic = true; Proc *method = nullptr, *get = nullptr, *let = nullptr, *set = nullptr; };
    std::vector<Field> fields;
    std::vector<Member> members;
    // dispIds: 1..fields, then fields+1.. members
    QHash<QString, int> ids;
    int defaultId = -1;
    Proc *init = nullptr, *term = nullptr;
};

struct Global {
    enum Kind { Undef, Var, Const, Proc };
    QString name;
    Kind kind = Undef;
    Value v;
    vbs::Proc *proc = nullptr;
    // which object with global members has this name, cached per generation of that list
    int memberGen = -1, memberObj = -1, memberId = -1;
};

} // namespace vbs
