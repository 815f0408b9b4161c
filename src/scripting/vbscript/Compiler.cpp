/*
 * Turns a token vector into stack-machine code held in Proc objects, in two passes. First,
 * token-level prescans collect declarations: top-level globals and procedure names, Dim and Const
 * hoisted inside procedures, and the fields and members of classes. Then recursive-descent parsing
 * emits instructions through put, which merges common operand patterns as it goes. compileUnit and
 * compileScoped are the entry points; procedure and classDefinition save and restore the shared
 * state (the current Proc P, the loop and With stacks, the hoisted names) around each nested body.
 * resolve maps a name to a Seg, and emitGet and emitStore turn that Seg into load, store, call or
 * index instructions, while new procedures, declared globals, constants and classes are only
 * published to the interpreter after a whole unit has compiled.
 */
#include "Compiler.h"
#include <QSet>

namespace vbs {

// The token vector is owned by the compiler and may be rewritten during parsing: nextCloses
// changes one token and inserts another.
Compiler::Compiler(Interp &interp, std::vector<Token> toks) : in(interp), t(std::move(toks)) {}

// Errors carry the line and column of the current token, and the throw leaves the compiler at
// once.
void Compiler::fail(int err) const { throwCompileError(err, tok().line, tok().col); }

// Else and a block end also count as statement ends, so "If c Then x = 1 Else y = 2" and "x = 1
// End Sub" on one line both work.
bool Compiler::atEos() const
{
    Tok k = tok().type;
    return k == Tok::Newline || k == Tok::Colon || k == Tok::Eof || atKw(K_Else) || atBlockEnd();
}

// Only a newline or colon is consumed. Eof and a block end are left in place, so the enclosing
// statements loop or procedure can see them and close the block.
void Compiler::endOfStatement()
{
    if (at(Tok::Newline) || at(Tok::Colon)) { ++pos; return; }
    if (at(Tok::Eof) || atBlockEnd()) return;
    fail(1025);
}

// A bracketed name such as "[end]" may be a reserved word. The result is the lower-case text,
// which every name table here is keyed by.
QString Compiler::identifier()
{
    if (!at(Tok::Ident) || (!tok().bracketed && isReserved(tok().kw))) fail(1010);
    return t[pos++].lower;
}

QString Compiler::memberName()
{
    // after a dot any word names a member: o.end, o.true, o.rem
    if (!at(Tok::Ident)) fail(1010);
    return t[pos++].lower;
}

bool Compiler::atBlockEnd() const
{
    // Only End followed by an unbracketed block keyword ends a block; End followed by anything
    // else is treated as an ordinary statement word.
    if (!atKw(K_End)) return false;
    const Token &n = peekTok();
    if (n.type != Tok::Ident || n.bracketed) return false;
    switch (n.kw) {
    case K_If: case K_Sub: case K_Function: case K_Property: case K_Class: case K_With: case K_Select: return true;
    default: return false;
    }
}

// Returns the index of the new instruction, or of an earlier one it was merged into, and callers
// pass that index to patch; a merged JmpF therefore returns the index of the comparison. Each
// merge first checks the last Proc::lines entry. That way no instruction is moved or joined across
// the start of a statement, which would invalidate the pc recorded for that statement.
int Compiler::put(Op op, int32_t a, int32_t b, int32_t d, uint8_t c)
{
    // Any emission forgets the literal marker. primary sets it again right after pushing a number,
    // so lastIsLiteral holds only while that literal is the newest instruction.
    literalPc = -1;
    // "x + 1": the right operand travels in the instruction, saving a dispatch
    bool binary = op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Mod || (op >= Op::Eq && op <= Op::Ge);
    // Example "n - 1" with n in slot 3: the code ends LdLoc 3, PushInt 1. Both are removed and one
    // Sub is emitted with a = 3, b = 1, c = 3. Bit 1 of c means b holds the right literal; bit 2
    // means a holds the left operand's slot.
    if (binary && !P->code.empty() && P->code.back().op == Op::PushInt && c == 0
        && (P->lines.empty() || P->lines.back().pc < here())) {
        b = P->code.back().a;
        c = 1;
        P->code.pop_back();
        // "n - 1" with n a local: the left operand is read from its slot as well
        if (!P->code.empty() && P->code.back().op == Op::LdLoc) {
            a = P->code.back().a;
            c |= 2;
            P->code.pop_back();
        }
    }
    // This needs both of the last two instructions to belong to the current statement, since both
    // are rearranged.
    if (binary && c == 0 && P->code.size() >= 2 && (P->lines.empty() || P->lines.back().pc < here() - 1)) {
        // "s + <pure>" with s a local: the left operand is read from its slot when the right
        // one is computed without side effects, so reading it later changes nothing
        const Ins &left = P->code[P->code.size() - 2], &right = P->code.back();
        // An already merged Add, Sub, Mul or Mod with c = 3 reads only a slot and a literal, and
        // with d = 0 it stores nothing, so it has no side effect either.
        bool pure = right.op == Op::LdLoc || right.op == Op::PushInt || right.op == Op::PushConst
                    || ((right.op == Op::Add || right.op == Op::Sub || right.op == Op::Mul || right.op == Op::Mod)
                        && right.c == 3 && right.d == 0);
        // Example "s + t" with s and t locals: LdLoc s, LdLoc t becomes LdLoc t followed by an Add
        // with a = s and c = 2.
        if (left.op == Op::LdLoc && pure) {
            a = left.a;
            c = 2;
            P->code[P->code.size() - 2] = right;
            P->code.pop_back();
        }
    }
    // The branch target is kept as target + 1, so that d == 0 still means no branch. A comparison
    // that already carries a branch is not merged a second time.
    if (op == Op::JmpF && !P->code.empty() && (P->lines.empty() || P->lines.back().pc < here())) {
        // "If a < b Then": compare and branch in one instruction
        Ins &last = P->code.back();
        if (last.op >= Op::Eq && last.op <= Op::Ge && last.d == 0) {
            last.d = a + 1;
            return here() - 1;
        }
    }
    // "x = a + b" with x a local: the arithmetic instruction stores its result straight into x. It
    // uses slot + 1 so that slot 0, a function's return value, differs from no store.
    if (op == Op::StLoc && !P->code.empty() && (P->lines.empty() || P->lines.back().pc < here())) {
        Ins &last = P->code.back();
        if ((last.op == Op::Add || last.op == Op::Sub || last.op == Op::Mul) && last.d == 0) {
            last.d = a + 1;
            return here() - 1;
        }
        if (last.op == Op::LdLoc) {
            // "x = y" between locals in one step
            last.op = Op::MovLoc;
            last.b = last.a;
            last.a = a;
            return here() - 1;
        }
    }
    Ins i;
    i.op = op;
    i.a = a;
    i.b = b;
    i.d = d;
    i.c = c;
    P->code.push_back(i);
    return int(P->code.size()) - 1;
}

// Constants are not shared: each call appends a new entry, even for a value already in the pool.
int Compiler::constant(const Value &v)
{
    P->consts.push_back(v);
    return int(P->consts.size()) - 1;
}

// The lookup is linear. names and caches grow together, so every name index also has its own
// MemberCache.
int Compiler::nameIndex(const QString &lname)
{
    for (size_t i = 0; i < P->names.size(); ++i)
        if (P->names[i] == lname) return int(i);
    P->names.push_back(lname);
    P->caches.emplace_back();
    return int(P->names.size()) - 1;
}

// New slots are numbered from nlocals upward. In a fresh procedure slot 0 is the return value, so
// the first parameter gets slot 1.
int Compiler::localSlot(const QString &lname, bool create)
{
    auto it = P->locals.find(lname);
    if (it != P->locals.end()) return *it;
    if (!create) return -1;
    int s = P->nlocals++;
    P->locals.insert(lname, s);
    return s;
}

// ---- declarations collected before code ------------------------------------------------------

bool Compiler::isEndAt(size_t i) const
{
    // "End Sub" and the like, also right after a statement on the same line (not "o.End")
    if (t[i].type != Tok::Ident || t[i].kw != K_End || t[i].bracketed || i + 1 >= t.size()) return false;
    if (i > 0 && t[i - 1].type == Tok::Dot) return false;
    switch (t[i + 1].kw) {
    // "End [Sub]" is not a block end, because the bracketed word is a name.
    case K_If: case K_Sub: case K_Function: case K_Property: case K_Class: case K_With: case K_Select: return !t[i + 1].bracketed;
    default: return false;
    }
}

bool Compiler::isPropertyHead(size_t j) const
{
    // "Property Get/Let/Set name" opens a procedure; "Property" alone is a name
    if (j + 1 >= t.size()) return false;
    const Token &n = t[j + 1];
    return n.type == Tok::Ident && !n.bracketed && (n.kw == K_Get || n.kw == K_Let || n.kw == K_Set);
}

// Example "Const a = -5, b = a": a is stored as -5, then b finds a in the same table. Anything
// other than a literal, or a name known in the table or among the builtin constants, stops the
// scan without inserting, which leaves that constant to the Const statement at run time.
void Compiler::hoistConst(size_t m, QHash<QString, Value> *table)
{
    // Constants take literal values, so they are known before any code runs: a use above the
    // declaration, or a declaration in a block that never runs, still sees them.
    for (;;) {
        if (m + 2 >= t.size() || t[m].type != Tok::Ident || (!t[m].bracketed && isReserved(t[m].kw))) return;
        if (t[m + 1].type != Tok::Eq) return;
        QString name = t[m].lower;
        size_t v = m + 2;
        bool neg = false;
        // Any run of signs is allowed and each minus flips the sign, so "- -3" gives 3.
        while (t[v].type == Tok::Minus || t[v].type == Tok::Plus) { if (t[v].type == Tok::Minus) neg = !neg; ++v; }
        const Token &lit = t[v];
        Value val;
        if (lit.type == Tok::Number || lit.type == Tok::Date) val = lit.value;
        else if (lit.type == Tok::String) val = Value::str(lit.text);
        else if (lit.type == Tok::Ident && !lit.bracketed && lit.kw == K_True) val = Value::boolean(true);
        else if (lit.type == Tok::Ident && !lit.bracketed && lit.kw == K_False) val = Value::boolean(false);
        else if (lit.type == Tok::Ident && !lit.bracketed && lit.kw == K_Empty) val = Value();
        else if (lit.type == Tok::Ident && !lit.bracketed && lit.kw == K_Null) val = Value::null();
        else if (lit.type == Tok::Ident && table->contains(lit.lower)) val = table->value(lit.lower);
        else if (lit.type == Tok::Ident && builtinConstants().contains(lit.lower)) val = builtinConstants().value(lit.lower);
        else return;
        if (neg) {
            // If negation fails for the value's type, the constant is not hoisted rather than
            // failing at compile time.
            try { val = opNeg(val); } catch (...) { return; }
        }
        const Token &after = t[v + 1];
        // The literal must end the declaration or be followed by a comma; in "Const a = 1 + 2" the
        // + stops the scan and nothing is stored.
        bool last = after.type == Tok::Newline || after.type == Tok::Colon || after.type == Tok::Eof || isEndAt(v + 1);
        if (!last && after.type != Tok::Comma) return;
        table->insert(name, val);
        if (last) return;
        m = v + 2;
    }
}

// Compares the builtin's index with the indices that findBuiltin gives for each conversion name,
// looking them up again on every call.
bool Compiler::isConversion(int builtin) const
{
    static const char *const names[] = {"cint", "clng", "cbyte", "cbool", "ccur", "cdate", "cdbl", "csng", "cstr"};
    for (const char *n : names)
        if (findBuiltin(QLatin1String(n)) == builtin) return true;
    return false;
}

// Runs after all emission, because put recognises the generic opcodes (Op::Add and the rest),
// which the specialised ones no longer match.
void Compiler::specialise()
{
    // binary operations get the opcode that fixes the places of their operands
    for (Ins &i : P->code)
        if ((i.op >= Op::Add && i.op <= Op::Mul) || i.op == Op::Mod || (i.op >= Op::Eq && i.op <= Op::Ge)) i.op = specialised(i.op, i.c);
}

void Compiler::threadJumps()
{
    // a jump to a jump goes to the final target at once; a jump to the return returns
    std::vector<Ins> &code = P->code;
    for (Ins &i : code) {
        if (i.op != Op::Jmp) continue;
        int target = i.a;
        // The hop limit ends a chain of jumps that loops back on itself, such as an empty Do ...
        // Loop whose Jmp targets its own index.
        for (int hops = 0; hops < 8 && code[size_t(target)].op == Op::Jmp; ++hops) target = code[size_t(target)].a;
        // Only a plain Ret (c == 0) is copied into the jump. A Ret that returns an expression's
        // value is reached by jumping as usual.
        if (code[size_t(target)].op == Op::Ret && code[size_t(target)].c == 0) i = code[size_t(target)];
        else i.a = target;
    }
}

// Covers the body from the procedure header to its End Sub, End Function, End Property or End
// Class. Names found here get their slots before any code is emitted, so a use above the Dim still
// resolves to the local.
void Compiler::prescanProc(size_t from)
{
    // Dim and Const anywhere in the body declare for the whole procedure
    bool stmtStart = true;
    for (size_t i = from; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.type == Tok::Newline || k.type == Tok::Colon) { stmtStart = true; continue; }
        if (isEndAt(i)) {
            Kw w = t[i + 1].kw;
            if (w == K_Sub || w == K_Function || w == K_Property || w == K_Class) return;
            stmtStart = true;
            continue;
        }
        // Then and Else start a statement, so "If c Then Dim x" and "Else Const k = 1" are seen as
        // well.
        if (k.type == Tok::Ident && !k.bracketed && k.kw == K_Then) { stmtStart = true; continue; }
        if (k.type == Tok::Ident && !k.bracketed && k.kw == K_Else) { stmtStart = true; continue; }
        if (!stmtStart || k.type != Tok::Ident || k.bracketed) { stmtStart = false; continue; }
        stmtStart = false;
        if (k.kw == K_Const) { hoistConst(i + 1, &procConsts); continue; }
        if (k.kw != K_Dim) continue;
        int paren = 0;
        bool expectName = true;
        for (size_t m = i + 1; m < t.size() && t[m].type != Tok::Newline && t[m].type != Tok::Colon && t[m].type != Tok::Eof; ++m) {
            if (isEndAt(m)) break;
            if (t[m].type == Tok::LParen) ++paren;
            else if (t[m].type == Tok::RParen) --paren;
            else if (t[m].type == Tok::Comma && paren == 0) expectName = true;
            else if (expectName && t[m].type == Tok::Ident) {
                // A name that is already a slot (a parameter or an earlier Dim) is not recorded as
                // hoisted, so dimStatement reports its Dim as a duplicate.
                if (!P->locals.contains(t[m].lower)) {
                    localSlot(t[m].lower, true);
                    hoistedLocals.insert(t[m].lower);
                }
                expectName = false;
            } else expectName = false;
        }
    }
}

// Walks the whole unit once, before any code is emitted, so top-level procedures, Dim'd globals
// and literal constants are known before their first use.
void Compiler::prescan()
{
    int nest = 0; // inside a procedure or class
    bool stmtStart = true;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.type == Tok::Newline || k.type == Tok::Colon) { stmtStart = true; continue; }
        if (isEndAt(i)) stmtStart = true; // "x = 1 End Sub" closes on the same line
        if (!stmtStart || k.type != Tok::Ident || k.bracketed) { stmtStart = false; continue; }
        stmtStart = false;
        size_t j = i;
        if (k.kw == K_End) {
            Kw w = t[i + 1].kw;
            // The nesting count never drops below zero, so a stray End Sub does not make later
            // declarations look top-level.
            if (w == K_Sub || w == K_Function || w == K_Property || w == K_Class) nest = std::max(0, nest - 1);
            continue;
        }
        if (k.kw == K_Exit) continue;
        // Covers both "Const x = 1" and "Public Const x = 1" at the top level.
        if (nest == 0 && k.kw == K_Const) hoistConst(i + 1, &unitConsts);
        if (k.kw == K_Public || k.kw == K_Private) ++j;
        if (nest == 0 && j != i && t[j].kw == K_Const) hoistConst(j + 1, &unitConsts);
        if (t[j].kw == K_Default) ++j;
        Kw w = t[j].kw;
        if (w == K_Property && !isPropertyHead(j)) continue; // "Property" used as a name
        if (w == K_Sub || w == K_Function || w == K_Property || w == K_Class) {
            // Only top-level Sub and Function names get global slots here. Classes are registered
            // through classDefinition, and a Property outside a class is rejected later by
            // procedure.
            if (nest == 0 && w != K_Class && w != K_Property && t[j + 1].type == Tok::Ident) {
                // a procedure defined again replaces the earlier one
                QString name = t[j + 1].lower;
                unitProcNames.insert(name);
                unitGlobals.insert(name, in.globalSlot(name));
            }
            ++nest;
            continue;
        }
        if (nest == 0 && (k.kw == K_Dim || k.kw == K_Public || k.kw == K_Private || k.kw == K_Const)) {
            // names separated by commas, skipping bounds and initialisers
            size_t m = i + 1;
            // "Public Const x = 1" skips the Const word, so x is also entered in declaredVars and
            // unitGlobals as a name.
            if (k.kw != K_Const && t[m].kw == K_Const) ++m;
            int paren = 0;
            bool expectName = true;
            for (; m < t.size() && t[m].type != Tok::Newline && t[m].type != Tok::Colon && t[m].type != Tok::Eof; ++m) {
                if (t[m].type == Tok::LParen) ++paren;
                else if (t[m].type == Tok::RParen) --paren;
                else if (t[m].type == Tok::Comma && paren == 0) expectName = true;
                else if (expectName && t[m].type == Tok::Ident) {
                    unitGlobals.insert(t[m].lower, in.globalSlot(t[m].lower));
                    declaredVars.insert(t[m].lower, 1);
                    expectName = false;
                } else expectName = false;
            }
        }
    }
}

// Walks one class body. Fields get ids 1..n in declaration order. Members get provisional negative
// ids -1, -2 and so on, because the number of fields is not known until the whole body has been
// scanned.
void Compiler::prescanClass(size_t from, ClassDef *c)
{
    bool stmtStart = true;
    int nest = 0;
    for (size_t i = from; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.type == Tok::Newline || k.type == Tok::Colon) { stmtStart = true; continue; }
        if (isEndAt(i)) stmtStart = true;
        if (!stmtStart || k.type != Tok::Ident) { stmtStart = false; continue; }
        stmtStart = false;
        if (k.kw == K_End) {
            Kw w = t[i + 1].kw;
            // Only the End Class at nesting level zero ends the scan; End If and similar lines
            // only reset the statement start.
            if (w == K_Class && nest == 0) return;
            if (w == K_Sub || w == K_Function || w == K_Property) --nest;
            continue;
        }
        if (nest > 0) continue;
        size_t j = i;
        bool pub = true;
        if (k.kw == K_Public || k.kw == K_Private) { pub = k.kw == K_Public; ++j; }
        if (t[j].kw == K_Default) ++j;
        Kw w = t[j].kw;
        if (w == K_Property && !isPropertyHead(j)) w = K_None;
        if (w == K_Sub || w == K_Function || w == K_Property) {
            size_t nm = j + 1;
            if (w == K_Property) ++nm;
            QString name = t[nm].lower;
            // A Property Get and a Property Let of the same name share one member entry; only the
            // first header creates it.
            if (!c->ids.contains(name)) {
                ClassDef::Member mem;
                mem.name = t[nm].text;
                mem.isPublic = pub;
                c->members.push_back(mem);
                c->ids.insert(name, -int(c->members.size())); // fixed up below
            }
            ++nest;
            continue;
        }
        if (k.kw == K_Dim || k.kw == K_Public || k.kw == K_Private) {
            // the names follow the keyword ("Dim a, b(2)", "Public x", "Public Dim y")
            if (t[j].kw == K_Dim && !t[j].bracketed) ++j;
            int paren = 0;
            bool expectName = true;
            for (size_t m = j; m < t.size() && t[m].type != Tok::Newline && t[m].type != Tok::Colon; ++m) {
                if (t[m].type == Tok::LParen) ++paren;
                else if (t[m].type == Tok::RParen) --paren;
                else if (t[m].type == Tok::Comma && paren == 0) expectName = true;
                else if (expectName && t[m].type == Tok::Ident) {
                    // A field whose name is already a field or member is a duplicate declaration.
                    if (c->ids.contains(t[m].lower)) throwCompileError(1041, t[m].line, t[m].col);
                    ClassDef::Field f;
                    f.name = t[m].text;
                    f.isPublic = pub;
                    c->fields.push_back(f);
                    c->ids.insert(t[m].lower, int(c->fields.size()));
                    expectName = false;
                } else expectName = false;
            }
        }
    }
}

// ---- units -----------------------------------------------------------------------------------

Proc *Compiler::compileUnit()
{
    // For a unit, top and P are the same Proc until procedure swaps P for a nested body.
    top = P = in.newProc();
    P->name = QStringLiteral("<global>");
    prescan();
    // Option Explicit must come first
    size_t i = 0;
    while (t[i].type == Tok::Newline || t[i].type == Tok::Colon) ++i;
    // Option Explicit counts only as the first statement. Written later it still parses in
    // statement but does not set optExplicit.
    if (t[i].kw == K_Option && t[i + 1].kw == K_Explicit) optExplicit = true;
    P->explicitVars = optExplicit;
    statements({});
    if (!at(Tok::Eof)) fail(1024);
    put(Op::Ret);
    specialise();
    // commit: procedures and classes become visible together
    for (auto &np : newProcs) {
        Global &g = in.global(np.first);
        g.kind = Global::Proc;
        g.proc = np.second;
        g.v = Value();
    }
    // Only names that are still Undef become Var, so a global that is already a procedure or
    // constant keeps its kind.
    for (auto it = declaredVars.begin(); it != declaredVars.end(); ++it) {
        Global &g = in.global(unitGlobals.value(it.key()));
        if (g.kind == Global::Undef) g.kind = Global::Var;
    }
    for (auto it = unitConsts.begin(); it != unitConsts.end(); ++it) {
        Global &g = in.global(in.globalSlot(it.key()));
        // A constant never takes over a name that is already a procedure.
        if (g.kind == Global::Proc) continue;
        g.kind = Global::Const;
        g.v = *it;
    }
    for (ClassDef *c : newClasses) in.registerClass(c);
    return top;
}

// Compiles code for Execute or Eval. When scope has a procedure, the new code starts from that
// procedure's local table and slot count, so names it uses reach the frame's existing slots.
Proc *Compiler::compileScoped(Frame *scope, bool isExpression)
{
    top = P = in.newProc();
    P->name = isExpression ? QStringLiteral("<eval>") : QStringLiteral("<execute>");
    if (scope && scope->proc) {
        P->locals = scope->proc->locals;
        P->nlocals = scope->proc->nlocals;
        // Execute "Dim x" over a name the procedure has is no error
        for (auto it = P->locals.begin(); it != P->locals.end(); ++it) hoistedLocals.insert(it.key());
        // Names held in the frame's dyn list get slots too, so code compiled now sees names
        // created by earlier Execute calls in the same frame.
        if (scope->dyn)
            for (auto &kv : *scope->dyn) {
                localSlot(kv.first, true);
                hoistedLocals.insert(kv.first);
            }
        P->explicitVars = scope->proc->explicitVars;
        optExplicit = P->explicitVars;
        C = scope->proc->cls;
        inProc = scope->proc->kind != Proc::Global;
        // Inside a Function or Property Get, the function's name resolves to slot 0 in the
        // executed code as well.
        if (scope->proc->kind == Proc::Function || scope->proc->kind == Proc::PropGet) funcName = scope->proc->name.toLower();
    }
    if (isExpression) {
        while (at(Tok::Newline)) ++pos;
        expression();
        while (at(Tok::Newline)) ++pos;
        if (!at(Tok::Eof)) fail(1025);
        // Here the Ret carries c = 1, unlike the Ret that closes a statement list.
        put(Op::Ret, 0, 0, 0, 1);
        specialise();
    } else {
        prescan();
        statements({});
        if (!at(Tok::Eof)) fail(1024);
        put(Op::Ret);
        specialise();
        for (auto &np : newProcs) {
            Global &g = in.global(np.first);
            g.kind = Global::Proc;
            g.proc = np.second;
        }
        for (ClassDef *c : newClasses) in.registerClass(c);
    }
    return top;
}

// ---- statements -------------------------------------------------------------------------------

void Compiler::statements(std::initializer_list<Kw> enders)
{
    // With K_End among the enders, any End returns to the caller, which checks the keyword that
    // follows. Without it, an End that closes a block is an error here.
    for (;;) {
        while (at(Tok::Newline) || at(Tok::Colon)) ++pos;
        if (at(Tok::Eof)) return;
        if (atKw(K_End)) {
            Kw next = peekTok().kw;
            for (Kw e : enders)
                if (e == K_End || e == next) return;
            if (next == K_If || next == K_Sub || next == K_Function || next == K_Select || next == K_With
                || next == K_Class || next == K_Property)
                fail(1024);
        }
        if (at(Tok::Ident) && !tok().bracketed) {
            Kw k = tok().kw;
            for (Kw e : enders)
                if (e == k && e != K_End) return;
            // These words close constructs; reaching one here means it has no matching opener.
            if (k == K_Next || k == K_Loop || k == K_Wend || k == K_Case || k == K_Else || k == K_ElseIf) fail(1024);
        }
        statement();
        if (!atKw(K_Else)) endOfStatement();
        else fail(1024);
    }
}

void Compiler::statement()
{
    // depth counts nested statements and expressions together. The guard gives it back on every
    // exit, including one by a thrown compile error.
    if (++depth > 400) throwCompileError(E_OutOfStack, tok().line, tok().col); // nesting too deep to compile
    struct DepthGuard { int &d; ~DepthGuard() { --d; } } guard{depth};
    const Token &k = tok();
    stmt(k.line, k.col);
    // A statement must start with a word, or with a dot inside With.
    if (k.type != Tok::Ident && !at(Tok::Dot)) fail(1024);
    if (k.kw == K_Call && !k.bracketed && peekTok().type == Tok::LParen) {
        // Call (New T).M(), Call (S) (1): an expression whose value is dropped
        ++pos;
        primary();
        put(Op::Pop);
        return;
    }
    // A bracketed word is always a variable here, whatever keyword its text spells.
    if (at(Tok::Dot) || k.bracketed) { designatorStatement(false, false); return; }
    switch (k.kw) {
    case K_Option:
        ++pos;
        expectKw(K_Explicit, 1002);
        return;
    case K_Dim: ++pos; dimStatement(true); return;
    case K_ReDim: ++pos; redimStatement(); return;
    case K_Const: ++pos; constStatement(); return;
    case K_Public: case K_Private: {
        bool pub = k.kw == K_Public;
        ++pos;
        // "Public Default Function" is accepted; "Private Default" fails with 1057.
        if (atKw(K_Default)) { ++pos; if (!pub) fail(1057); procedure(true, true); return; }
        if (atKw(K_Sub) || atKw(K_Function) || atKw(K_Property)) { procedure(pub, false); return; }
        if (atKw(K_Const)) { ++pos; constStatement(); return; }
        // Public and Private variable declarations are not allowed inside a procedure.
        if (inProc) fail(1024);
        dimStatement(pub);
        return;
    }
    case K_Property:
        if (!isPropertyHead(pos)) { designatorStatement(false, false); return; }
        procedure(true, false);
        return;
    case K_Sub: case K_Function: procedure(true, false); return;
    case K_Default:
        // "Default" is a name unless a procedure follows
        if (peekTok().kw == K_Sub || peekTok().kw == K_Function || peekTok().kw == K_Property) fail(1057);
        designatorStatement(false, false);
        return;
    case K_Class: classDefinition(); return;
    case K_If: ifStatement(); return;
    case K_Select: selectStatement(); return;
    case K_For: forStatement(); return;
    case K_Do: doStatement(); return;
    case K_While: whileStatement(); return;
    case K_With: withStatement(); return;
    case K_Exit: exitStatement(); return;
    case K_On: onErrorStatement(); return;
    case K_Erase: eraseStatement(); return;
    case K_Set: ++pos; designatorStatement(true, false); return;
    case K_Let: ++pos; designatorStatement(false, false); return;
    case K_Call: ++pos; designatorStatement(false, true); return;
    // Stop is parsed and produces no code.
    case K_Stop: ++pos; return;
    case K_Me: designatorStatement(false, false); return;
    default:
        if (isReserved(k.kw)) fail(1024);
        designatorStatement(false, false);
        return;
    }
}

// Inside a procedure the names become local slots; at unit or Execute level they become global
// slots. Example: "Dim a(n), b" evaluates n at run time and emits DimArray for a with one
// subscript, and nothing for b.
void Compiler::dimStatement(bool isPublic)
{
    Q_UNUSED(isPublic);
    do {
        const Token &nt = tok();
        QString name = identifier();
        Seg s;
        if (inProc || (C == nullptr && P != top)) {
            // A hoisted name passes once. The first real "Dim x" removes it from hoistedLocals; a
            // second "Dim x" finds nothing to remove and fails with 1041.
            if (P->locals.contains(name) && !hoistedLocals.remove(name)) throwCompileError(1041, nt.line, nt.col);
            s = {SLocal, localSlot(name, true)};
        } else if (C && !inProc) {
            fail(1024);
        } else {
            s = {SGlobal, in.globalSlot(name)};
            // The same global Dim'd twice in a unit, or given the name of one of its procedures,
            // fails with 1041.
            if (dimmedHere.contains(name) || unitProcNames.contains(name)) throwCompileError(1041, nt.line, nt.col);
            dimmedHere.insert(name);
            if (P != top) { declaredVars.insert(name, 1); unitGlobals.insert(name, s.idx); }
        }
        if (accept(Tok::LParen)) {
            int n = 0;
            if (!at(Tok::RParen)) {
                do { expression(); ++n; } while (accept(Tok::Comma));
            }
            expect(Tok::RParen, 1006);
            // "Dim a()" emits DimArray with n = 0; "Dim a(2, 3)" pushes both bounds and passes n =
            // 2.
            put(Op::DimArray, varOf(s), n);
        }
    } while (accept(Tok::Comma));
}

void Compiler::redimStatement()
{
    bool preserve = acceptKw(K_Preserve);
    do {
        QString name = identifier();
        Seg s = resolve(name, true, false);
        // ReDim of a name that is not yet declared declares it: as a local inside a procedure,
        // otherwise as a global that the commit in compileUnit marks Var.
        if (s.kind == SGlobal && !unitGlobals.contains(name) && in.global(s.idx).kind == Global::Undef) {
            // ReDim of an undeclared name declares it, also under Option Explicit
            if (inProc || (C == nullptr && P != top)) s = {SLocal, localSlot(name, true)};
            else { declaredVars.insert(name, 1); unitGlobals.insert(name, s.idx); }
        }
        if (s.kind != SLocal && s.kind != SGlobal && s.kind != SField) fail(1024);
        expect(Tok::LParen, 1005);
        int n = 0;
        do { expression(); ++n; } while (accept(Tok::Comma));
        expect(Tok::RParen, 1006);
        put(preserve ? Op::ReDimPreserve : Op::ReDim, varOf(s), n);
    } while (accept(Tok::Comma));
}

void Compiler::constStatement()
{
    do {
        const Token &nt = tok();
        QString name = identifier();
        expect(Tok::Eq, 1011);
        expression();
        // A hoisted constant was already stored when the procedure starts, so the value computed
        // here is dropped.
        if (inProc && procConsts.contains(name)) {
            put(Op::Pop); // known already, stored at the procedure's start
        } else if (inProc || P != top) {
            // A local constant may not reuse a name that is already a slot, such as a parameter or
            // a variable.
            if (P->locals.contains(name)) throwCompileError(1041, nt.line, nt.col);
            put(Op::StLoc, localSlot(name, true));
        } else {
            put(Op::StConstGlb, in.globalSlot(name));
        }
    } while (accept(Tok::Comma));
}

void Compiler::eraseStatement()
{
    ++pos;
    QString name = identifier();
    Seg s = resolve(name, true, false);
    if (s.kind != SLocal && s.kind != SGlobal && s.kind != SField) fail(1024);
    put(Op::Erase, varOf(s));
}

// The kind goes into bits 28 and 29 and the index into the low 28 bits; example: global slot 5
// packs to 0x10000005.
int32_t Compiler::varOf(const Seg &s) const
{
    return packVar(s.kind == SLocal ? VLoc : (s.kind == SGlobal ? VGlb : VFld), s.idx);
}

// Compiles one Sub, Function or Property into a new Proc. Emission switches to that Proc and
// returns to the saved one afterwards, together with the loop, With, Exit and hoisting state. The
// result is attached to its class member, or queued in newProcs for the commit.
void Compiler::procedure(bool isPublic, bool isDefault)
{
    if (inProc) fail(1024);
    Kw kind = tok().kw;
    ++pos;
    Proc::Kind pk = kind == K_Sub ? Proc::Sub : Proc::Function;
    if (kind == K_Property) {
        if (!C) throwCompileError(1048, tok().line, tok().col);
        if (acceptKw(K_Get)) pk = Proc::PropGet;
        else if (acceptKw(K_Let)) pk = Proc::PropLet;
        else if (acceptKw(K_Set)) pk = Proc::PropSet;
        else fail(1049);
    }
    // Default is only allowed on a Property Get, Function or Sub.
    if (isDefault && pk != Proc::PropGet && pk != Proc::Function && pk != Proc::Sub) fail(1058);
    const Token &nameTok = tok();
    QString lname = identifier();
    Proc *saved = P;
    P = in.newProc();
    P->name = nameTok.text;
    P->kind = pk;
    P->cls = C;
    P->isPublic = isPublic;
    P->explicitVars = optExplicit;
    // Parameters take slots 1.., in order, just after the return slot. byval[i] tells, for
    // parameter i, whether it was marked ByVal.
    if (accept(Tok::LParen)) {
        if (!at(Tok::RParen)) {
            do {
                bool byval = false;
                if (acceptKw(K_ByVal)) byval = true;
                else acceptKw(K_ByRef);
                const Token &pt = tok();
                QString pn = identifier();
                if (P->locals.contains(pn)) throwCompileError(1041, pt.line, pt.col);
                localSlot(pn, true);
                P->byval.push_back(byval);
                ++P->nparams;
                // "a()" in a parameter list is accepted and adds nothing to the parameter.
                if (accept(Tok::LParen)) expect(Tok::RParen, 1006);
            } while (accept(Tok::Comma));
        }
        expect(Tok::RParen, 1006);
    }
    // "Sub S() x = 1 End Sub": the body may start on the header's line
    if (at(Tok::Newline) || at(Tok::Colon)) ++pos;
    else if (!at(Tok::Ident) && !at(Tok::Dot)) fail(1025);
    // Hoisting state belongs to one procedure, so the outer state is moved aside and put back
    // after End.
    auto savedConsts = std::move(procConsts);
    auto savedHoisted = std::move(hoistedLocals);
    procConsts.clear();
    hoistedLocals.clear();
    prescanProc(pos);
    // Each hoisted constant is written to its slot at entry, so Eval and Execute inside the
    // procedure can read it by name.
    for (auto it = procConsts.begin(); it != procConsts.end(); ++it) {
        // a slot as well, for Eval and Execute inside the procedure
        put(Op::PushConst, constant(*it));
        put(Op::StLoc, localSlot(it.key(), true));
    }
    bool savedIn = inProc;
    QString savedFn = funcName;
    auto savedLoops = std::move(loops);
    auto savedExit = std::move(exitProc);
    auto savedWith = std::move(withSlots);
    loops.clear(); exitProc.clear(); withSlots.clear();
    inProc = true;
    funcName = (pk == Proc::Function || pk == Proc::PropGet) ? lname : QString();
    Kw endKw = kind;
    statements({K_End});
    // The error code depends on which kind of procedure is missing its End line.
    if (!atKw(K_End)) fail(kind == K_Sub ? 1016 : (kind == K_Function ? 1015 : 1050));
    ++pos;
    if (!acceptKw(endKw)) fail(endKw == K_Sub ? 1016 : (endKw == K_Function ? 1015 : 1050));
    int end = here();
    // Every Exit Sub, Function or Property jump lands on the final Ret.
    for (int j : exitProc) patch(j, end);
    put(Op::Ret);
    threadJumps();
    specialise();
    Proc *made = P;
    P = saved;
    inProc = savedIn;
    funcName = savedFn;
    procConsts = std::move(savedConsts);
    hoistedLocals = std::move(savedHoisted);
    loops = std::move(savedLoops);
    exitProc = std::move(savedExit);
    withSlots = std::move(savedWith);

    if (C) {
        // Ids are final by now: fields 1..n, then member k (counted from 0) at n + k + 1, so the
        // member index is recovered as id - 1 - n.
        int id = C->ids.value(lname);
        int mi = id < 0 ? -id - 1 : id - 1 - int(C->fields.size());
        if (id > 0 && id <= int(C->fields.size())) throwCompileError(1041, nameTok.line, nameTok.col);
        ClassDef::Member &m = C->members[size_t(mi)];
        Proc **slot = pk == Proc::PropGet ? &m.get : pk == Proc::PropLet ? &m.let : pk == Proc::PropSet ? &m.set : &m.method;
        // Rejects a second procedure for the same slot, and a method and a property sharing one
        // name.
        if (*slot || (pk <= Proc::Function && (m.get || m.let || m.set)) || (pk > Proc::Function && m.method))
            throwCompileError(1041, nameTok.line, nameTok.col);
        *slot = made;
        m.isPublic = isPublic;
        if (isDefault) {
            // The default id is the member's dispId. A second, different Default member fails with
            // 1052.
            int myId = int(C->fields.size()) + mi + 1;
            if (C->defaultId >= 0 && C->defaultId != myId) fail(1052);
            C->defaultId = myId;
        }
        // Class_Initialize and Class_Terminate must take no parameters.
        if (lname == QLatin1String("class_initialize")) { if (made->nparams) fail(1053); C->init = made; }
        if (lname == QLatin1String("class_terminate")) { if (made->nparams) fail(1053); C->term = made; }
    } else {
        // Uses the slot prescan reserved when there is one. The global itself is only changed by
        // the commit at the end of compileUnit or compileScoped.
        int slot = unitGlobals.contains(lname) ? unitGlobals.value(lname) : in.globalSlot(lname);
        if (P != top && !unitProcNames.contains(lname)) unitProcNames.insert(lname);
        newProcs.emplace_back(slot, made);
    }
}

// Compiles a Class block. prescanClass lists fields and members first, so member procedures can
// refer to fields and members declared below them. Then the body is parsed as declarations and
// procedures only, and any other statement fails.
void Compiler::classDefinition()
{
    if (inProc || C) fail(1024);
    ++pos;
    const Token &nt = tok();
    QString lname = identifier();
    if (pendingClasses.contains(lname)) throwCompileError(1041, nt.line, nt.col);
    endOfStatement();
    ClassDef *c = in.newClass();
    c->name = nt.text;
    prescanClass(pos, c);
    int nf = int(c->fields.size());
    for (auto it = c->ids.begin(); it != c->ids.end(); ++it)
        if (*it < 0) *it = nf + (-*it);
    pendingClasses.insert(lname, c);
    C = c;
    // fields: only declarations here; bounds become the field's dims
    for (;;) {
        while (at(Tok::Newline) || at(Tok::Colon)) ++pos;
        if (at(Tok::Eof)) fail(1014);
        if (atKw(K_End)) {
            ++pos;
            expectKw(K_Class, 1047);
            break;
        }
        bool pub = true, hadVis = false;
        if (atKw(K_Public) || atKw(K_Private)) { pub = atKw(K_Public); hadVis = true; ++pos; }
        if (atKw(K_Default)) { ++pos; if (hadVis && !pub) fail(1057); procedure(true, true); endOfStatement(); continue; }
        if (atKw(K_Sub) || atKw(K_Function) || (atKw(K_Property) && isPropertyHead(pos))) { procedure(pub, false); endOfStatement(); continue; }
        if (!hadVis) expectKw(K_Dim, 1024);
        else acceptKw(K_Dim);
        do {
            const Token &ft = tok();
            QString fname = identifier();
            int fid = c->ids.value(fname, 0);
            // The field must already have been recorded by prescanClass; otherwise this
            // declaration fails with 1024.
            if (fid <= 0 || fid > int(c->fields.size())) throwCompileError(1024, ft.line, ft.col);
            ClassDef::Field &f = c->fields[size_t(fid - 1)];
            if (accept(Tok::LParen)) {
                f.isArray = true;
                if (!at(Tok::RParen)) {
                    do {
                        // Field bounds must be numeric literals, because they are kept as fixed
                        // dims rather than computed when the object is made.
                        if (!at(Tok::Number)) fail(1026);
                        f.dims.push_back(toLong(tok().value));
                        ++pos;
                    } while (accept(Tok::Comma));
                }
                expect(Tok::RParen, 1006);
            }
        } while (accept(Tok::Comma));
        endOfStatement();
    }
    for (auto &m : c->members)
        if (!m.method && !m.get && !m.let && !m.set) fail(1024);
    C = nullptr;
    newClasses.push_back(c);
}

void Compiler::inlineStatements()
{
    // statements of a one-line If, separated by colons, up to Else or the end of the line
    for (;;) {
        // Empty parts such as "If c Then : x = 1" are skipped.
        while (accept(Tok::Colon)) {} // "If c Then :" and "Else:" leave a part empty
        if (at(Tok::Newline) || at(Tok::Eof) || atKw(K_Else)) return;
        if (atKw(K_End) && peekTok().kw == K_If) return;
        if (atBlockEnd()) return;
        statement();
        if (accept(Tok::Colon)) continue;
        if (!(at(Tok::Newline) || at(Tok::Eof) || atKw(K_Else) || atBlockEnd())) fail(1025);
    }
}

void Compiler::ifStatement()
{
    ++pos;
    expression();
    expectKw(K_Then, 1017);
    // The JmpF target is left open and patched when the false branch is known; put may merge it
    // into the preceding comparison.
    int jf = put(Op::JmpF);
    if (!at(Tok::Newline)) {
        // single-line form
        inlineStatements();
        if (acceptKw(K_Else)) {
            int je = put(Op::Jmp);
            patch(jf, here());
            // "Else If ..." on one line compiles the nested If as a whole statement.
            if (atKw(K_If)) { statement(); }
            else inlineStatements();
            patch(je, here());
        } else {
            patch(jf, here());
        }
        // A single-line If may still end with a trailing "End If", which is consumed here.
        if (atKw(K_End) && peekTok().kw == K_If) pos += 2;
        return;
    }
    std::vector<int> ends;
    statements({K_ElseIf, K_Else, K_End});
    for (;;) {
        if (atKw(K_ElseIf)) {
            ends.push_back(put(Op::Jmp));
            patch(jf, here());
            stmt(tok().line, tok().col);
            ++pos;
            expression();
            expectKw(K_Then, 1017);
            jf = put(Op::JmpF);
            statements({K_ElseIf, K_Else, K_End});
            continue;
        }
        if (atKw(K_Else)) {
            ends.push_back(put(Op::Jmp));
            patch(jf, here());
            // After Else there is no false branch left to patch, and -1 prevents a second patch
            // after the loop.
            jf = -1;
            ++pos;
            statements({K_End});
        }
        break;
    }
    if (!atKw(K_End)) fail(1014);
    ++pos;
    expectKw(K_If, 1012);
    if (jf >= 0) patch(jf, here());
    for (int j : ends) patch(j, here());
}

void Compiler::selectStatement()
{
    ++pos;
    expectKw(K_Case, 1021);
    expression();
    // The tested value is evaluated once and kept in a hidden local that every Case alternative
    // reads again.
    int slot = hiddenSlot();
    put(Op::SetLoc, slot, 1);
    endOfStatement();
    while (at(Tok::Newline) || at(Tok::Colon)) ++pos;
    std::vector<int> ends;
    bool sawElse = false;
    while (atKw(K_Case)) {
        stmt(tok().line, tok().col);
        ++pos;
        if (sawElse) fail(1022);
        if (acceptKw(K_Else)) {
            sawElse = true;
            statements({K_Case, K_End});
            continue;
        }
        std::vector<int> toBody;
        do {
            // "Case Is > 5" passes the token type of the operator to CaseCmp in a.
            if (acceptKw(K_Is)) {
                Tok op = tok().type;
                if (op < Tok::Eq || op > Tok::Ge) fail(1002);
                ++pos;
                put(Op::LdLoc, slot);
                exprConcat();
                put(Op::CaseCmp, int(op));
            } else {
                put(Op::LdLoc, slot);
                expression();
                // "Case 1 To 3": first test value >= 1; if false, go on to the next alternative;
                // otherwise test value <= 3 and jump to the body when true.
                if (acceptKw(K_To)) {
                    put(Op::CaseCmp, int(Tok::Ge));
                    int jf = put(Op::JmpF);
                    put(Op::LdLoc, slot);
                    expression();
                    put(Op::CaseCmp, int(Tok::Le));
                    toBody.push_back(put(Op::JmpT));
                    patch(jf, here());
                    continue;
                }
                put(Op::CaseEq);
            }
            toBody.push_back(put(Op::JmpT));
        } while (accept(Tok::Comma));
        // When no alternative matched, this jump skips the body and reaches the next Case line.
        int skip = put(Op::Jmp);
        for (int j : toBody) patch(j, here());
        statements({K_Case, K_End});
        ends.push_back(put(Op::Jmp));
        patch(skip, here());
    }
    if (!atKw(K_End)) fail(1014);
    ++pos;
    expectKw(K_Select, 1022);
    for (int j : ends) patch(j, here());
}

void Compiler::forStatement()
{
    ++pos;
    if (acceptKw(K_Each)) {
        // The index of the For Each statement's Proc::lines entry, used later to set its resume
        // target.
        const size_t eachLine = P->lines.size() - 1;
        QString name = identifier();
        Seg s = resolve(name, true, false);
        if (s.kind != SLocal && s.kind != SGlobal && s.kind != SField) fail(1040);
        expectKw(K_In, 1046);
        expression();
        // Two consecutive hidden slots, base and base + 1, hold the iteration state; only base is
        // passed.
        int base = hiddenSlot();
        hiddenSlot();
        put(Op::ForEachInit, base);
        int top = put(Op::ForEachStep, varOf(s), base);
        loops.push_back({K_For, {}});
        statements({K_Next});
        expectKw(K_Next, 1020);
        // The optional variable after Next is skipped without checking that it names the loop
        // variable.
        if (at(Tok::Ident) && !isReserved(tok().kw)) ++pos;
        nextCloses();
        put(Op::Jmp, top);
        int end = here();
        // ForEachStep leaves the loop at d, which becomes known only now.
        P->code[size_t(top)].d = end;
        // An error in the For Each line under On Error Resume Next goes on after the loop.
        P->lines[eachLine].resume = end;
        for (int j : loops.back().exits) patch(j, end);
        loops.pop_back();
        return;
    }
    const size_t forLine = P->lines.size() - 1; // the For statement's own entry
    QString name = identifier();
    Seg s = resolve(name, true, false);
    if (s.kind != SLocal && s.kind != SGlobal && s.kind != SField) fail(1040);
    expect(Tok::Eq, 1011);
    expression();
    expectKw(K_To, 1013);
    expression();
    // Without Step the step is 1. The start, the limit and the step are all evaluated once, before
    // ForInit.
    if (acceptKw(K_Step)) expression();
    else put(Op::PushInt, 1);
    int base = hiddenSlot();
    hiddenSlot();
    // ForInit gets the packed loop variable in a and the first hidden slot in b; its d, the exit
    // used when the loop runs zero times, is filled in below.
    int init = put(Op::ForInit, varOf(s), base);
    int body = here();
    loops.push_back({K_For, {}});
    statements({K_Next});
    if (!atKw(K_Next)) fail(1020);
    stmt(tok().line, tok().col);
    ++pos;
    if (at(Tok::Ident) && !isReserved(tok().kw)) ++pos;
    nextCloses();
    put(Op::ForStep, varOf(s), base, body);
    int end = here();
    P->code[size_t(init)].d = end;
    // an error in the For line under On Error Resume Next skips the loop
    P->lines[forLine].resume = end;
    for (int j : loops.back().exits) patch(j, end);
    loops.pop_back();
}

void Compiler::nextCloses()
{
    // "Next j, i" closes the enclosing loop too: read it as "Next j : Next i"
    if (!at(Tok::Comma)) return;
    // Example "Next j, i": the comma becomes a colon and a Next token is inserted after it. The
    // enclosing loop then finds "Next i" as its own Next.
    Token next = t[pos];
    next.type = Tok::Ident;
    next.kw = K_Next;
    next.text = QStringLiteral("Next");
    next.lower = QStringLiteral("next");
    t[pos].type = Tok::Colon;
    t.insert(t.begin() + std::ptrdiff_t(pos) + 1, next);
}

void Compiler::doStatement()
{
    ++pos;
    int top = here();
    int exitTest = -1;
    if (atKw(K_While) || atKw(K_Until)) {
        bool until = atKw(K_Until);
        ++pos;
        expression();
        // A test at the top exits the loop when While is false or Until is true.
        exitTest = put(until ? Op::JmpT : Op::JmpF);
    }
    loops.push_back({K_Do, {}});
    statements({K_Loop});
    if (!atKw(K_Loop)) fail(1019);
    stmt(tok().line, tok().col);
    ++pos;
    if (atKw(K_While) || atKw(K_Until)) {
        // Conditions both after Do and after Loop fail with 1025.
        if (exitTest >= 0) fail(1025);
        bool until = atKw(K_Until);
        ++pos;
        expression();
        // Loop While jumps back while the condition is true; Loop Until jumps back while it is
        // false.
        put(until ? Op::JmpF : Op::JmpT, top);
    } else {
        put(Op::Jmp, top);
    }
    int end = here();
    if (exitTest >= 0) patch(exitTest, end);
    for (int j : loops.back().exits) patch(j, end);
    loops.pop_back();
}

void Compiler::whileStatement()
{
    ++pos;
    int top = here();
    expression();
    int jf = put(Op::JmpF);
    // Exit searches only for Do and For entries, so Exit Do inside a While loop leaves the nearest
    // enclosing Do.
    loops.push_back({K_While, {}});
    statements({K_Wend});
    expectKw(K_Wend, 1018);
    put(Op::Jmp, top);
    patch(jf, here());
    loops.pop_back();
}

void Compiler::withStatement()
{
    ++pos;
    expression();
    // The With object is evaluated once into a hidden slot; each leading dot inside the block
    // loads that slot.
    int slot = hiddenSlot();
    put(Op::SetLoc, slot, 1);
    withSlots.push_back(slot);
    statements({K_End});
    if (!atKw(K_End)) fail(1014);
    ++pos;
    expectKw(K_With, 1029);
    withSlots.pop_back();
    // After End With, Empty is written into the slot, so it no longer holds the object.
    put(Op::PushEmpty);
    put(Op::SetLoc, slot, 1);
}

void Compiler::exitStatement()
{
    ++pos;
    Kw k = tok().kw;
    ++pos;
    // Exit Do and Exit For jump out of the innermost loop of that kind; with no such loop,
    // compilation fails with 1039.
    if (k == K_Do || k == K_For) {
        for (auto it = loops.rbegin(); it != loops.rend(); ++it)
            if (it->kind == k) { it->exits.push_back(put(Op::Jmp)); return; }
        throwCompileError(1039, t[pos - 1].line, t[pos - 1].col);
    }
    if (k == K_Sub || k == K_Function || k == K_Property) {
        // The Exit keyword must match the kind of the procedure being compiled; Exit Property
        // accepts any of Get, Let and Set.
        bool ok = inProc && ((k == K_Sub && P->kind == Proc::Sub) || (k == K_Function && P->kind == Proc::Function)
                             || (k == K_Property && P->kind >= Proc::PropGet));
        if (!ok) throwCompileError(1039, t[pos - 1].line, t[pos - 1].col);
        exitProc.push_back(put(Op::Jmp));
        return;
    }
    throwCompileError(1039, t[pos - 1].line, t[pos - 1].col);
}

void Compiler::onErrorStatement()
{
    ++pos;
    expectKw(K_Error, 1002);
    if (acceptKw(K_Resume)) {
        expectKw(K_Next, 1002);
        put(Op::OnErrResume);
        return;
    }
    expectKw(K_GoTo, 1002);
    // Of the GoTo forms, only a literal 0 is accepted.
    if (!at(Tok::Number) || toLong(tok().value) != 0) fail(1002);
    ++pos;
    put(Op::OnErrGoto0);
}

// ---- assignment and call statements ------------------------------------------------------------

bool Compiler::tryConcatAssign(const Seg &s)
{
    // x = x & a & b  appends to x in place
    if ((s.kind != SLocal && s.kind != SGlobal) || s.global >= 0) return false;
    const Token &n = tok();
    if (n.type != Tok::Ident || peekTok().type != Tok::Amp) return false;
    Seg again = resolve(n.lower, false, false);
    if (again.kind != s.kind || again.idx != s.idx) return false;
    size_t savePos = pos;
    size_t saveCode = P->code.size();
    // Example "s = s & a & b": the code is a, ConcatLoc s, b, ConcatLoc s. Each piece is parsed by
    // exprAdd because & binds more loosely than + and -. If anything but the statement end
    // follows, the tokens and code are rolled back and the assignment is compiled the usual way.
    pos += 2;
    for (;;) {
        exprAdd();
        put(s.kind == SLocal ? Op::ConcatLoc : Op::ConcatGlb, s.idx);
        if (!accept(Tok::Amp)) break;
    }
    if (atEos()) return true;
    pos = savePos;
    P->code.resize(saveCode);
    return false;
}

// Compiles a statement that starts with a name, Me or a With dot. The name is followed through a
// chain of members and subscripts, and the statement ends as an assignment, a Set, or a call whose
// result is dropped.
void Compiler::designatorStatement(bool isSet, bool isCall)
{
    Seg s;
    if (accept(Tok::Dot)) {
        // ".x" outside With fails when it runs, as an unqualified reference
        if (withSlots.empty()) put(Op::Fail, 505);
        else put(Op::LdLoc, withSlots.back());
        s = {SMember, nameIndex(memberName())};
    } else if (acceptKw(K_Me)) {
        s = {SMe, 0}; // outside a class: the script itself

    } else {
        QString name = identifier();
        bool hasArgs = at(Tok::LParen);
        bool assign = false;
        if (!isCall) {
            // an assignment when '=' follows the name or its subscripts
            size_t m = pos;
            if (t[m].type == Tok::LParen) {
                int paren = 0;
                for (; m < t.size(); ++m) {
                    if (t[m].type == Tok::LParen) ++paren;
                    else if (t[m].type == Tok::RParen && --paren == 0) { ++m; break; }
                    else if (t[m].type == Tok::Newline || t[m].type == Tok::Eof) break;
                }
            }
            assign = t[m].type == Tok::Eq;
        }
        // "Mid(s, 2) = x" becomes the Mid statement only while mid still resolves to the builtin;
        // a user procedure named Mid is assigned to as usual.
        if (assign && name == QLatin1String("mid") && hasArgs && !isSet) {
            Seg probe = resolve(name, false, true);
            if (probe.kind == SBuiltin) { midStatement(); return; }
        }
        s = resolve(name, assign, hasArgs);
    }
    for (;;) {
        size_t savePos = pos;
        size_t saveCode = P->code.size();
        int argc = -1;
        if (at(Tok::LParen)) argc = argList(true, true);
        // A dot that follows a space starts a With member used as an argument, so it does not
        // continue the chain.
        if (at(Tok::Dot) && !tok().spaceBefore) {
            emitGet(s, argc);
            ++pos;
            s = {SMember, nameIndex(memberName())};
            continue;
        }
        if (at(Tok::LParen)) {
            emitGet(s, argc);
            s = {SIndex, 0};
            continue;
        }
        if (at(Tok::Eq) && !isCall) {
            ++pos;
            // Concatenation in place is tried only for a plain variable with no subscripts and no
            // Set.
            if (argc < 0 && !isSet && tryConcatAssign(s)) return;
            // "Set x = New T" goes through primary, so only the New expression and its member
            // chain are taken.
            if (isSet && atKw(K_New)) {
                primary();
            } else {
                expression();
            }
            emitStore(s, argc, isSet);
            return;
        }
        if (isSet) fail(1011);
        if (atEos()) {
            if (argc >= 0 && !isCall) {
                // name(x) as a statement: the parentheses belong to the argument
                if (argc > 1) throwCompileError(1044, t[savePos].line, t[savePos].col);
                pos = savePos;
                P->code.resize(saveCode);
                argc = argList(true, false);
            }
            // Execute, ExecuteGlobal and Eval used as statements still run, and their result is
            // dropped.
            if (s.kind == SSpecial) { emitGet(s, std::max(argc, 0)); put(Op::Pop); return; }
            if (s.kind == SBuiltin && isConversion(s.idx)) {
                // CInt(1) as a statement: the classic engine cannot return its result type here
                emitGet(s, std::max(argc, 0));
                put(Op::Fail, 458);
                return;
            }
            // a variable as a statement calls its default member; a plain value fails (13)
            emitGet(s, s.kind == SConst || s.kind == SMe ? argc : std::max(argc, 0));
            put(Op::Pop);
            return;
        }
        // After "Call name(args)" only the statement end may follow.
        if (isCall) fail(1025);
        if (argc >= 0) {
            pos = savePos;
            P->code.resize(saveCode);
        }
        // "F a, b": the arguments are read without parentheses.
        argc = argList(false, true);
        emitGet(s, argc);
        if (s.kind == SBuiltin && isConversion(s.idx)) put(Op::Fail, 458);
        put(Op::Pop);
        return;
    }
}

// Pushes the target's current value, the start, the length (Empty when omitted) and the
// replacement text. It passes all four to the builtin registered as "mid statement" and stores its
// result back into the target.
void Compiler::midStatement()
{
    expect(Tok::LParen, 1005);
    Seg target = resolve(identifier(), true, false);
    if (target.kind != SLocal && target.kind != SGlobal && target.kind != SField) fail(1024);
    emitGet(target, -1);
    expect(Tok::Comma, 1002);
    expression();
    if (accept(Tok::Comma)) expression();
    else put(Op::PushEmpty);
    expect(Tok::RParen, 1006);
    expect(Tok::Eq, 1011);
    expression();
    put(Op::CallBuiltin, findBuiltin(QStringLiteral("mid statement")), 4);
    emitStore(target, -1, false);
}

// An empty argument pushes Empty and still counts: "F(1, , 3)" passes three arguments, the second
// Empty.
int Compiler::argList(bool parens, bool allowRef)
{
    int n = 0;
    if (parens) {
        expect(Tok::LParen, 1005);
        if (accept(Tok::RParen)) return 0;
        do {
            if (at(Tok::Comma) || at(Tok::RParen)) put(Op::PushEmpty);
            else argument(allowRef);
            ++n;
        } while (accept(Tok::Comma));
        expect(Tok::RParen, 1006);
        return n;
    }
    // A bare call with nothing after it passes no arguments.
    if (atEos()) return 0;
    do {
        if (at(Tok::Comma)) put(Op::PushEmpty);
        else argument(allowRef);
        ++n;
    } while (accept(Tok::Comma));
    return n;
}

// An argument that is exactly one variable load, such as "x" or "a(i)", becomes a reference load
// so the callee can assign through it. Any following operator makes the value a temporary.
void Compiler::argument(bool allowRef)
{
    lastSimple = -1;
    expression();
    // put may merge the load into a later instruction at the same index, so the opcode is checked
    // again below and only plain loads are changed.
    if (!allowRef || lastSimple != here() - 1) return;
    Ins &i = P->code.back();
    switch (i.op) {
    case Op::LdLoc: i.op = Op::RefLoc; break;
    case Op::LdLocM: i.op = Op::RefLocM; break;
    case Op::LdGlb: i.op = Op::RefGlb; break;
    case Op::LdFld: i.op = Op::RefFld; break;
    case Op::IdxLoc: i.op = Op::RefIdxLoc; break;
    case Op::IdxGlb: i.op = Op::RefIdxGlb; break;
    case Op::IdxFld: i.op = Op::RefIdxFld; break;
    default: break;
    }
}

// ---- names -------------------------------------------------------------------------------------

Compiler::Seg Compiler::resolve(const QString &lname, bool assignTarget, bool hasArgs)
{
    // With arguments, the function's name is a recursive call instead of the return slot.
    if (!funcName.isEmpty() && lname == funcName && !hasArgs) return {SLocal, 0};
    if (inProc && procConsts.contains(lname)) return {SConst, constant(procConsts.value(lname))};
    int l = localSlot(lname, false);
    if (l >= 0) return {SLocal, l, implicitLocals.value(l, -1)};
    if (C) {
        int id = C->ids.value(lname, 0);
        if (id > 0 && id <= int(C->fields.size())) return {SField, id - 1};
        if (id > 0) return {SMeMember, nameIndex(lname)};
    }
    // Constants are skipped as assignment targets, so an assignment to one resolves to a variable
    // slot rather than to a constant.
    if (!assignTarget && unitConsts.contains(lname)) return {SConst, constant(unitConsts.value(lname))};
    if (unitGlobals.contains(lname)) return {SGlobal, unitGlobals.value(lname)};
    int g = in.findGlobal(lname);
    if (g >= 0 && in.global(g).kind != Global::Undef) return {SGlobal, g};
    if (lname == QLatin1String("execute")) return {SSpecial, 0};
    if (lname == QLatin1String("executeglobal")) return {SSpecial, 1};
    if (lname == QLatin1String("eval")) return {SSpecial, 2};
    // Builtins and builtin constants are skipped as assignment targets.
    if (!assignTarget) {
        int b = findBuiltin(lname);
        if (b >= 0) return {SBuiltin, b};
        auto c = builtinConstants().find(lname);
        if (c != builtinConstants().end()) return {SConst, constant(*c)};
    }
    // Without Option Explicit, assigning an unknown name in a procedure creates a local. The
    // paired global slot lets the interpreter use a global object's member of that name instead.
    if (assignTarget && inProc && !optExplicit && !hasArgs) {
        // an implicit local, unless an object added with global members turns out to have the name
        int slot = localSlot(lname, true);
        int g = in.globalSlot(lname);
        implicitLocals.insert(slot, g);
        return {SLocal, slot, g};
    }
    return {SGlobal, in.globalSlot(lname)};
}

// argc < 0 means no parentheses at all, which differs from "f()" with argc = 0: a variable then
// loads, while with parentheses it is indexed.
void Compiler::emitGet(const Seg &s, int argc)
{
    switch (s.kind) {
    case SLocal:
        if (argc < 0) put(s.global >= 0 ? Op::LdLocM : Op::LdLoc, s.idx, s.global);
        else put(Op::IdxLoc, s.idx, argc);
        break;
    case SGlobal: if (argc < 0) put(Op::LdGlb, s.idx); else put(Op::IdxGlb, s.idx, argc); break;
    case SField: if (argc < 0) put(Op::LdFld, s.idx); else put(Op::IdxFld, s.idx, argc); break;
    case SBuiltin: put(Op::CallBuiltin, s.idx, std::max(argc, 0)); break;
    case SConst:
        if (argc >= 0) fail(1025);
        put(Op::PushConst, s.idx);
        break;
    case SMeMember: put(Op::CallMe, s.idx, std::max(argc, 0)); break;
    case SMember: put(Op::CallMember, s.idx, std::max(argc, 0)); break;
    case SIndex: put(Op::Index, 0, std::max(argc, 0)); break;
    case SMe:
        put(Op::PushMe);
        if (argc >= 0) fail(1025);
        break;
    case SSpecial:
        // Any count other than one still emits Execute, with c = 255 and the count in b.
        if (argc != 1) put(Op::Execute, 0, argc, 0, 255); // reports wrong argument count
        else put(s.idx == 0 ? Op::Execute : (s.idx == 1 ? Op::ExecuteGlobal : Op::Eval));
        break;
    }
}

// Mirrors emitGet: plain slots store directly, subscripted targets use the indexed forms, and
// members and index chains store through the object left on the stack.
void Compiler::emitStore(const Seg &s, int argc, bool set)
{
    switch (s.kind) {
    case SLocal:
        if (argc < 0 && s.global >= 0) put(set ? Op::SetLocM : Op::StLocM, s.idx, s.global);
        else if (argc < 0) put(set ? Op::SetLoc : Op::StLoc, s.idx);
        else put(set ? Op::SetIdxLoc : Op::StIdxLoc, s.idx, argc);
        break;
    case SGlobal:
        if (argc < 0) put(set ? Op::SetGlb : Op::StGlb, s.idx);
        else put(set ? Op::SetIdxGlb : Op::StIdxGlb, s.idx, argc);
        break;
    case SField:
        if (argc < 0) put(set ? Op::SetFld : Op::StFld, s.idx);
        else put(set ? Op::SetIdxFld : Op::StIdxFld, s.idx, argc);
        break;
    case SMeMember: put(set ? Op::SetMe : Op::StMe, s.idx, std::max(argc, 0)); break;
    case SMember: put(set ? Op::SetMember : Op::StMember, s.idx, std::max(argc, 0)); break;
    case SIndex: put(set ? Op::SetIndex : Op::StIndex, 0, std::max(argc, 0)); break;
    // Assignment to a constant compiles, but fails with E_IllegalAssign when it runs.
    case SConst: put(Op::Fail, E_IllegalAssign); break;
    default: fail(1024);
    }
}

// ---- expressions -------------------------------------------------------------------------------

void Compiler::expression()
{
    // The same counter as statement() limits nesting through parentheses and arguments.
    if (++depth > 400) throwCompileError(E_OutOfStack, tok().line, tok().col); // nesting too deep to compile
    exprImp();
    --depth;
}

// Each level parses the next tighter one and loops over its own operator, so operators at one
// level associate to the left. From loosest to tightest: Imp, Eqv, Xor, Or, And, Not, comparisons,
// &, + and -, Mod, \, * and /, ^, unary.
void Compiler::exprImp()
{
    exprEqv();
    while (acceptKw(K_Imp)) { exprEqv(); put(Op::Imp); }
}
void Compiler::exprEqv()
{
    exprXor();
    while (acceptKw(K_Eqv)) { exprXor(); put(Op::Eqv); }
}
void Compiler::exprXor()
{
    exprOr();
    while (acceptKw(K_Xor)) { exprOr(); put(Op::Xor); }
}
void Compiler::exprOr()
{
    exprAnd();
    while (acceptKw(K_Or)) { exprAnd(); put(Op::Or); }
}
void Compiler::exprAnd()
{
    exprNot();
    while (acceptKw(K_And)) { exprNot(); put(Op::And); }
}
void Compiler::exprNot()
{
    // Not applies to everything up to and including a comparison, so "Not a = b" negates the
    // comparison.
    if (acceptKw(K_Not)) {
        if (++depth > 400) throwCompileError(E_OutOfStack, tok().line, tok().col); // nesting too deep to compile
        exprNot();
        --depth;
        put(Op::Not);
        return;
    }
    exprCompare();
}
bool Compiler::lastIsLiteral() const
{
    return literalPc >= 0 && literalPc == here() - 1;
}

void Compiler::exprCompare()
{
    exprConcat();
    for (;;) {
        Op op;
        switch (tok().type) {
        case Tok::Eq: op = Op::Eq; break;
        case Tok::Ne: op = Op::Ne; break;
        case Tok::Lt: op = Op::Lt; break;
        case Tok::Le: op = Op::Le; break;
        case Tok::Gt: op = Op::Gt; break;
        case Tok::Ge: op = Op::Ge; break;
        default:
            if (atKw(K_Is)) { op = Op::Is; break; }
            return;
        }
        // a string meets a number written as a literal: the string is read as a number
        bool leftLit = lastIsLiteral();
        ++pos;
        exprConcat();
        bool rightLit = lastIsLiteral();
        int at = put(op);
        if (op != Op::Is) P->code[size_t(at)].h = uint8_t((leftLit ? 1 : 0) | (rightLit ? 2 : 0));
    }
}
void Compiler::exprConcat()
{
    exprAdd();
    while (accept(Tok::Amp)) { exprAdd(); put(Op::Concat); }
}
void Compiler::exprAdd()
{
    exprMod();
    for (;;) {
        if (accept(Tok::Plus)) { exprMod(); put(Op::Add); }
        else if (accept(Tok::Minus)) { exprMod(); put(Op::Sub); }
        else return;
    }
}
void Compiler::exprMod()
{
    exprIDiv();
    while (acceptKw(K_Mod)) { exprIDiv(); put(Op::Mod); }
}
void Compiler::exprIDiv()
{
    exprMul();
    while (accept(Tok::Backslash)) { exprMul(); put(Op::IDiv); }
}
void Compiler::exprMul()
{
    exprPow();
    for (;;) {
        if (accept(Tok::Star)) { exprPow(); put(Op::Mul); }
        else if (accept(Tok::Slash)) { exprPow(); put(Op::Div); }
        else return;
    }
}
void Compiler::exprPow()
{
    // ^ operands come from exprUnary, so a minus binds to the number directly after it.
    exprUnary();
    while (accept(Tok::Caret)) { exprUnary(); put(Op::Pow); }
}
void Compiler::exprUnary()
{
    if (accept(Tok::Minus)) {
        if (++depth > 400) throwCompileError(E_OutOfStack, tok().line, tok().col); // nesting too deep to compile
        // fold negative literals so that -32768 stays an Integer
        if (at(Tok::Number) && peekTok().type != Tok::Caret) {
            Value v = opNeg(tok().value);
            ++pos;
            put(Op::PushConst, constant(v));
        } else {
            exprUnary();
            put(Op::Neg);
        }
        --depth;
        return;
    }
    if (accept(Tok::Plus)) { exprUnary(); return; }
    // A Not after an arithmetic operator starts a full Not expression, including comparisons.
    if (atKw(K_Not)) { exprNot(); return; }
    primary();
}

// Parses one operand, then any chain of ".member" and "(subscripts)" after it. Numeric literals
// set literalPc for exprCompare, and plain variable loads set lastSimple for argument.
void Compiler::primary()
{
    const Token &k = tok();
    switch (k.type) {
    case Tok::Number: case Tok::Date:
        ++pos;
        // Int-tagged numbers travel in the instruction; other numbers and dates go through the
        // constant pool.
        if (k.value.tag == Tag::Int) put(Op::PushInt, k.value.i);
        else put(Op::PushConst, constant(k.value));
        literalPc = here() - 1;
        return;
    case Tok::String:
        ++pos;
        put(Op::PushConst, constant(Value::str(k.text)));
        return;
    case Tok::LParen:
        // "(F)(1)": a name alone in parentheses, followed by an argument list, is called with
        // those arguments.
        if (peekTok(1).type == Tok::Ident && peekTok(2).type == Tok::RParen && peekTok(3).type == Tok::LParen
            && (peekTok(1).bracketed || !isReserved(peekTok(1).kw))) {
            // (F)(1): the parenthesised name is called with the arguments that follow
            ++pos;
            QString name = identifier();
            ++pos;
            Seg s = resolve(name, false, true);
            emitGet(s, argList(true, true));
            lastSimple = -1;
            break;
        }
        ++pos;
        expression();
        expect(Tok::RParen, 1006);
        // A parenthesised expression is never passed by reference, so "F (x)" passes a copy of x.
        lastSimple = -1;
        break;
    case Tok::Dot: {
        ++pos;
        // ".x" outside With compiles, but fails with 505 when it runs.
        if (withSlots.empty()) put(Op::Fail, 505);
        else put(Op::LdLoc, withSlots.back());
        int argc = -1;
        int ni = nameIndex(memberName());
        if (at(Tok::LParen)) argc = argList(true, true);
        put(Op::CallMember, ni, std::max(argc, 0));
        break;
    }
    case Tok::Ident: {
        if (!k.bracketed) {
            switch (k.kw) {
            case K_True: ++pos; put(Op::PushConst, constant(Value::boolean(true))); return;
            case K_False: ++pos; put(Op::PushConst, constant(Value::boolean(false))); return;
            case K_Empty: ++pos; put(Op::PushEmpty); return;
            case K_Null: ++pos; put(Op::PushNull); return;
            case K_Nothing: ++pos; put(Op::PushNothing); return;
            case K_New: {
                ++pos;
                QString cname = identifier();
                put(Op::New, constant(Value::str(cname)));
                return;
            }
            case K_Me:
                ++pos;
                put(Op::PushMe); // outside a class: the script itself
                break;
            default:
                // Reserved words other than the literals, New and Me cannot start an operand.
                if (isReserved(k.kw)) fail(1023);
            }
        }
        // Me has already been pushed; only its member chain follows.
        if (k.kw == K_Me && !k.bracketed) break;
        QString name = identifier();
        bool hasArgs = at(Tok::LParen);
        Seg s = resolve(name, false, hasArgs);
        int argc = -1;
        if (hasArgs) argc = argList(true, true);
        emitGet(s, argc);
        // Marked as the last plain variable load, so argument can turn it into a reference.
        if (s.kind == SLocal || s.kind == SGlobal || s.kind == SField) lastSimple = here() - 1;
        break;
    }
    default:
        fail(1023);
    }
    // member and index chain
    for (;;) {
        // "a .b" starts a With member in an argument list, not a member of a
        if (at(Tok::Dot) && !tok().spaceBefore) {
            ++pos;
            int ni = nameIndex(memberName());
            int argc = -1;
            if (at(Tok::LParen)) argc = argList(true, true);
            put(Op::CallMember, ni, std::max(argc, 0));
        } else if (at(Tok::LParen)) {
            int argc = argList(true, true);
            put(Op::Index, 0, argc);
        } else {
            return;
        }
    }
}

} // namespace vbs
