#pragma once
#include "Interp.h"
#include "Lexer.h"
#include <QSet>

namespace vbs {

// Parses tokens and emits code in one pass. Names are resolved to slots as they are met; the
// script-level declarations of a unit are collected first so that procedures can use globals
// declared further down.
class Compiler
{
public:
    Compiler(Interp &in, std::vector<Token> toks);
    // A unit of script code: returns its global code; procedures and classes are registered.
    Proc *compileUnit();
    // Code run by Execute inside a procedure, or an expression for Eval; scope may be null.
    Proc *compileScoped(Frame *scope, bool expression);

private:
    enum SegKind { SLocal, SGlobal, SField, SBuiltin, SConst, SMeMember, SMember, SIndex, SMe, SSpecial };
    struct Seg {
        SegKind kind;
        int idx = 0;
        int global = -1; // an undeclared local: the global slot naming a possible host member
    };
    struct Loop {
        int kind; // K_Do or K_For
        std::vector<int> exits;
    };

    // tokens
    const Token &tok() const { return t[pos]; }
    const Token &peekTok(int k = 1) const { return t[std::min(pos + size_t(k), t.size() - 1)]; }
    bool at(Tok k) const { return t[pos].type == k; }
    bool atKw(Kw k) const { return t[pos].type == Tok::Ident && t[pos].kw == k && !t[pos].bracketed; }
    bool accept(Tok k) { if (at(k)) { ++pos; return true; } return false; }
    bool acceptKw(Kw k) { if (atKw(k)) { ++pos; return true; } return false; }
    void expect(Tok k, int err) { if (!accept(k)) fail(err); }
    void expectKw(Kw k, int err) { if (!acceptKw(k)) fail(err); }
    bool atEos() const;
    void endOfStatement();
    QString identifier(); // lower-case name; accepts non-reserved keywords
    QString memberName(); // any word, after a dot
    bool atBlockEnd() const; // End If, End Sub, ... which also ends the statement before it
    [[noreturn]] void fail(int err) const;

    // emission
    int put(Op op, int32_t a = 0, int32_t b = 0, int32_t d = 0, uint8_t c = 0);
    int here() const { return int(P->code.size()); }
    void patch(int at, int target)
    {
        Ins &i = P->code[size_t(at)];
        if (i.op >= Op::Eq && i.op <= Op::Ge) i.d = target + 1; // a compare fused with its branch
        else i.a = target;
    }
    int constant(const Value &v);
    int nameIndex(const QString &lname);
    int hiddenSlot() { return P->nlocals++; }
    // Marks the start of a statement for error lines and On Error Resume Next.
    void stmt(int line, int col) { P->lines.push_back({here(), line, col}); }
    int localSlot(const QString &lname, bool create);

    // declarations
    void prescan();
    void prescanClass(size_t from, ClassDef *c);
    void prescanProc(size_t from);
    void threadJumps();
    void specialise();
    // True when the last instruction pushes a number or date written as a literal.
    bool lastIsLiteral() const;
    bool isConversion(int builtin) const;
    void hoistConst(size_t from, QHash<QString, Value> *table);
    bool isEndAt(size_t i) const;
    bool isPropertyHead(size_t j) const;

    // statements
    void statements(std::initializer_list<Kw> enders);
    void statement();
    void inlineStatements();
    void dimStatement(bool isPublic);
    void redimStatement();
    void constStatement();
    void procedure(bool isPublic, bool isDefault);
    void classDefinition();
    void ifStatement();
    void selectStatement();
    void forStatement();
    void midStatement();
    void nextCloses();
    void doStatement();
    void whileStatement();
    void withStatement();
    void exitStatement();
    void onErrorStatement();
    void eraseStatement();
    void designatorStatement(bool isSet, bool isCall);
    bool tryConcatAssign(const Seg &s);

    // expressions
    void expression();
    void exprImp();
    void exprEqv();
    void exprXor();
    void exprOr();
    void exprAnd();
    void exprNot();
    void exprCompare();
    void exprConcat();
    void exprAdd();
    void exprMod();
    void exprIDiv();
    void exprMul();
    void exprPow();
    void exprUnary();
    void primary();
    Seg resolve(const QString &lname, bool assignTarget, bool hasArgs);
    int argList(bool parens, bool allowRef);
    void argument(bool allowRef);
    void emitGet(const Seg &s, int argc);
    void emitStore(const Seg &s, int argc, bool set);
    int32_t varOf(const Seg &s) const;

    Interp &in;
    std::vector<Token> t;
    size_t pos = 0;
    Proc *P = nullptr;
    Proc *top = nullptr;
    ClassDef *C = nullptr;
    bool inProc = false;
    bool optExplicit = false;
    int lastSimple = -1;
    int literalPc = -1; // where the last numeric literal was pushed; -1 once anything follows
    int depth = 0;
    QString funcName; // the running Function or Property Get, whose name is its result
    std::vector<Loop> loops;
    std::vector<int> withSlots;
    std::vector<int> exitProc;
    QHash<QString, int> unitGlobals; // lower-case name to slot, declared in this unit
    QHash<QString, int> declaredVars; // top-level Dim/Const in this unit
    std::vector<std::pair<int, Proc *>> newProcs;
    std::vector<ClassDef *> newClasses;
    QHash<QString, ClassDef *> pendingClasses;
    QSet<QString> unitProcNames;
    QSet<QString> dimmedHere; // script-level Dim names of this unit
    QHash<int, int> implicitLocals; // local slot to global slot
    QHash<QString, Value> unitConsts; // script-level constants of this unit, known before it runs
    QHash<QString, Value> procConsts; // constants of the procedure being compiled
    QSet<QString> hoistedLocals; // Dim names of the procedure not yet met in its code
};

} // namespace vbs
