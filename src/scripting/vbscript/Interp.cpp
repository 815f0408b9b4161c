/*
 * Runs compiled script procedures on one shared stack of Values and connects them to the host. The
 * host entry points (addCode, runProc, eval, addObject) make this interpreter the thread's current
 * one, compile source with Compiler and hand the resulting Proc to exec. exec dispatches
 * instructions through a label table; each frame reserves nlocals slots at sp and gives them back
 * on every way out. Global names are resolved lazily to variables, constants, procedures,
 * Execute-created variables or members of host objects registered as global. A VbsError is caught
 * per frame, given the failing statement's line, and either rethrown or, under On Error Resume
 * Next, stored in Err while execution continues after that statement.
 */
#include "Interp.h"
#include "Compiler.h"
#include "Lexer.h"
#include "Objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vbs {

// The interpreter that static helpers such as defaultValue reach through current(). It is
// thread_local, so engines running on different threads never see each other's value.
static thread_local Interp *g_current = nullptr;

namespace {
// Installs an interpreter as current for one scope and puts the previous one back when the scope
// ends, exceptions included. Nested entries, such as a host callback that runs another engine,
// therefore return to the right interpreter.
struct CurrentGuard {
    Interp *saved;
    explicit CurrentGuard(Interp *i) : saved(g_current) { g_current = i; }
    ~CurrentGuard() { g_current = saved; }
};

// Number of Value slots in the stack: 1 << 18 = 262144. Every frame set-up checks sp + nlocals +
// 256 against stackEnd, which leaves 256 spare slots for the operands the frame's code pushes.
const int kStackSize = 1 << 18;

// Truth of a condition for JmpF and JmpT. References are read through first, a Bool is used
// directly and Null counts as false rather than raising an error; every other tag goes through
// toBool.
inline bool condition(const Value &x)
{
    const Value &v = x.deref();
    if (v.tag == Tag::Bool) return v.b;
    if (v.tag == Tag::Null) return false;
    return toBool(v);
}

// A Let assignment copies arrays and takes an object's default value.
inline void letValue(Value &v)
{
    // An object is replaced by its default property value. An array held elsewhere too (rc > 1) is
    // copied into a new ArrayData with rc 1, no locks and fixed cleared, so b = a gives b its own
    // array that ReDim may resize even when a was declared with bounds. An array with rc 1 is kept
    // as is. References are read and the result goes through the same rules again.
    if (v.tag == Tag::Obj) v = Interp::defaultValue(v);
    else if (v.tag == Tag::Arr && v.a->rc > 1) {
        ArrayData *c = new ArrayData(*v.a);
        c->rc = 1;
        c->locks = 0;
        c->fixed = false;
        v = Value::array(c);
    } else if (v.tag >= Tag::RefElem) {
        Value d = v.deref();
        v = std::move(d);
        letValue(v);
    }
}

// Set assignment: references are read through, then any value whose tag is not Obj raises
// E_ObjRequired. Only the tag is tested, so an object Value with a null pointer passes.
inline void setValue(Value &v)
{
    if (v.tag >= Tag::RefElem) { Value d = v.deref(); v = std::move(d); }
    if (v.tag != Tag::Obj) throwError(E_ObjRequired);
}
} // namespace

// Returns the interpreter installed by the innermost CurrentGuard on this thread, or null when
// none is active.
Interp *Interp::current() { return g_current; }

// The value stack is allocated once: sp starts at its bottom and stackEnd marks one past its last
// slot. The Err and Debug objects are held by Values, so their lifetime follows the usual
// reference counting.
Interp::Interp()
{
    stack.reset(new Value[kStackSize]);
    sp = stack.get();
    stackEnd = sp + kStackSize;
    errObj = new ErrObject;
    errHolder = Value::object(errObj);
    debugHolder = Value::object(new DebugObject);
}

Interp::~Interp()
{
    CurrentGuard g(this);
    // a host may still hold Me of this script: it then has no members
    if (scriptHolder.tag == Tag::Obj) static_cast<GlobalObject *>(scriptHolder.o)->interp = nullptr;
    // Drop values in order so that Class_Terminate handlers still find a working engine.
    try {
        globalMembers.clear();
        for (auto &gl : globals) gl.v = Value();
    } catch (...) {
    }
    // From here on, stopOrPoll and member calls throw the abort error. With every class's term
    // handler cleared, the second pass frees whatever the terminate handlers of the first pass
    // stored in globals without running any script code.
    aborted = true;
    for (auto &c : classDefs) c->term = nullptr;
    for (auto &gl : globals) gl.v = Value();
}

// Each Proc is owned by the interpreter through a unique_ptr in procs. The returned pointer stays
// valid until the interpreter is destroyed, because growing the vector moves only the owning
// pointers.
Proc *Interp::newProc()
{
    procs.push_back(std::make_unique<Proc>());
    return procs.back().get();
}

// ClassDefs are owned the same way as Procs: the returned pointer lives as long as the
// interpreter.
ClassDef *Interp::newClass()
{
    classDefs.push_back(std::make_unique<ClassDef>());
    return classDefs.back().get();
}

// Classes are keyed by their lower-case name, so every lookup, such as findClass in New, must pass
// a lower-case name.
void Interp::registerClass(ClassDef *c) { classes.insert(c->name.toLower(), c); }

// Besides tokenizing, this records the first spelling seen for each lower-cased identifier; later
// spellings never replace it. Error messages use spellings.value(name, name) to report a name as
// the script wrote it.
std::vector<Token> Interp::lex(const QString &src, int firstLine)
{
    std::vector<Token> tokens = tokenize(src, firstLine);
    for (const Token &t : tokens)
        if (!t.lower.isEmpty() && !spellings.contains(t.lower))
            spellings.insert(t.lower, t.text);
    return tokens;
}

// Returns the index of a lower-case global name and creates the slot on first use, so repeated
// calls with the same name share one slot. gptr keeps one pointer per slot, and instructions reach
// globals through gptr by index.
int Interp::globalSlot(const QString &lname)
{
    auto it = globalIndex.find(lname);
    if (it != globalIndex.end()) return *it;
    globals.emplace_back();
    globals.back().name = lname;
    gptr.push_back(&globals.back());
    int i = int(globals.size()) - 1;
    globalIndex.insert(lname, i);
    return i;
}

// Stops the run by throwing when the engine was aborted or a hard stop was requested; otherwise it
// runs the host's poll hook if a poll was asked for. The abort test is repeated afterwards because
// the poll hook itself may request a stop.
void Interp::stopOrPoll()
{
    if (aborted || hardStop->load()) abortRun();
    // Clear first, then take the request: one made meanwhile raises the flag again.
    stopFlag->store(false);
    if (pollFlag->exchange(false) && hooks->poll) hooks->poll();
    if (aborted || hardStop->load()) abortRun();
}

// Builds the error that ends a run. Its number is the 32-bit pattern 0x80004004 made negative by
// subtracting 2^32, so it fits in an int. Because abort is set, exec's handler rethrows it even
// under On Error Resume Next, so script code cannot swallow a stop.
void Interp::abortRun()
{
    VbsError e;
    e.number = int(0x80004004u - 0x100000000ull);
    e.description = QStringLiteral("The script was stopped");
    e.source = QStringLiteral("Script host");
    e.abort = true;
    throw e;
}

// Copies number, description and source into Err. The error's line and column are not stored
// there.
void Interp::setErr(const VbsError &e)
{
    errObj->number = e.number;
    errObj->description = e.description;
    errObj->source = e.source;
}

// True only when the name, compared case-insensitively, is a global of kind Proc; variables,
// constants and unknown names all give false.
bool Interp::hasProc(const QString &name) const
{
    int g = findGlobal(name.toLower());
    return g >= 0 && (*gptr[size_t(g)]).kind == Global::Proc;
}

// Compiles the text as a top-level unit and runs its top-level statements at once, with this
// interpreter as current for the whole time.
void Interp::addCode(const QString &src, int firstLine)
{
    CurrentGuard g(this);
    Compiler c(*this, lex(src, firstLine));
    Proc *p = c.compileUnit();
    runGlobalCode(p);
}

// Reserves the unit's nlocals slots at sp and runs it in a frame whose parent is the frame
// currently running. The slots are released and sp restored whether exec returns or throws.
// Example: with sp at slot 100 and nlocals 3, slots 100 to 102 are used and sp returns to 100.
void Interp::runGlobalCode(Proc *p)
{
    if (sp + p->nlocals + 256 > stackEnd) throwError(E_OutOfStack);
    Value *L = sp;
    sp += p->nlocals;
    Frame f;
    f.proc = p;
    f.locals = L;
    f.parent = cur;
    try {
        exec(f);
    } catch (...) {
        for (Value *x = L; x < sp; ++x) x->release();
        sp = L;
        throw;
    }
    for (Value *x = L; x < sp; ++x) x->release();
    sp = L;
}

// Registers a host object as a constant global under its lower-case name. With membersGlobal, its
// members can also be used as bare names. Incrementing memberGen makes every Global's cached
// member lookup in memberOf stale.
void Interp::addObject(const QString &name, Object *obj, bool membersGlobal)
{
    Global &g = (*gptr[size_t(globalSlot(name.toLower()))]);
    g.kind = Global::Const;
    g.v = Value::object(obj);
    if (membersGlobal) {
        globalMembers.push_back(g.v);
        ++memberGen;
    }
}

// Finds which registered global object supplies a member named like global g. The answer is cached
// in g and recomputed only when memberGen has changed since. Objects are searched in registration
// order and the first one whose dispId knows the name wins. memberObj of -1 records that none
// does; then null is returned and id is left unchanged.
Object *Interp::memberOf(Global &g, int &id)
{
    if (g.memberGen != memberGen) {
        g.memberGen = memberGen;
        g.memberObj = -1;
        for (size_t i = 0; i < globalMembers.size(); ++i) {
            Object *o = globalMembers[i].o;
            int d = o ? o->dispId(g.name) : -1;
            if (d >= 0) { g.memberObj = int(i); g.memberId = d; break; }
        }
    }
    if (g.memberObj < 0) return nullptr;
    id = g.memberId;
    return globalMembers[size_t(g.memberObj)].o;
}

// Host call of a script procedure by name, case-insensitively. A missing name, or one that is not
// a procedure, raises E_NotDefined; call then requires argc to equal the procedure's parameter
// count exactly.
Value Interp::runProc(const QString &name, Value *args, int argc)
{
    CurrentGuard g(this);
    int gi = findGlobal(name.toLower());
    if (gi < 0 || (*gptr[size_t(gi)]).kind != Global::Proc) throwError(E_NotDefined, name);
    return call((*gptr[size_t(gi)]).proc, nullptr, args, argc);
}

// Compiles an expression as a scoped procedure with no enclosing frame, runs it and returns its
// value; runFrame frees the reserved slots afterwards.
Value Interp::eval(const QString &expr)
{
    CurrentGuard g(this);
    Compiler c(*this, lex(expr));
    Proc *p = c.compileScoped(nullptr, true);
    Value *L = sp;
    sp += p->nlocals;
    Frame f;
    f.proc = p;
    f.locals = L;
    return runFrame(f, L);
}

// Runs a frame whose locals start at L and returns exec's result. Every slot from L up to sp is
// released, also when exec throws.
Value Interp::runFrame(Frame &f, Value *L)
{
    // The frame's locals start at L on the value stack; they go however the run ends.
    auto unwind = [&] {
        for (Value *x = L; x < sp; ++x) x->release();
        sp = L;
    };
    Value r;
    try {
        r = exec(f);
    } catch (...) {
        unwind();
        throw;
    }
    unwind();
    return r;
}

// mode 0 is Execute, 1 ExecuteGlobal and 2 Eval. ExecuteGlobal, and Execute with no scope or from
// global code, run the text as a global unit and return Empty. Otherwise the text is compiled
// against the calling frame. The new frame's first slots alias the caller's locals, so the text
// reads and assigns the procedure's own variables.
Value Interp::execInScope(const QString &src, int mode, Frame *scope)
{
    Compiler c(*this, lex(src));
    if (mode == 1 || (mode == 0 && (!scope || scope->proc->kind == Proc::Global))) {
        Proc *p = c.compileUnit();
        runGlobalCode(p);
        return Value();
    }
    Proc *p = c.compileScoped(scope, mode == 2);
    if (sp + p->nlocals + 256 > stackEnd) throwError(E_OutOfStack);
    Value *L = sp;
    sp += p->nlocals;
    int shared = scope && scope->proc ? scope->proc->nlocals : 0;
    for (int i = 0; i < shared; ++i) {
        Value &v = scope->locals[i];
        // A local that already holds a reference, such as a ByRef parameter, is copied as that
        // reference instead of being wrapped. Writes then reach the original variable rather than
        // the parameter slot.
        L[i] = v.tag >= Tag::RefElem ? v : Value::ref(&v);
    }
    // names an earlier Execute declared here, and names this one adds to the procedure
    std::vector<std::pair<QString, int>> added;
    // For Execute inside a procedure, each name past the caller's own locals either binds to a
    // variable an earlier Execute created in this frame (dynVar) or is collected in added so it
    // can outlive this run.
    if (scope && mode == 0) {
        for (auto it = p->locals.begin(); it != p->locals.end(); ++it) {
            if (*it < shared) continue;
            if (Value *d = scope->dynVar(it.key())) L[*it] = Value::ref(d);
            else added.emplace_back(it.key(), *it);
        }
    }
    Frame f;
    f.proc = p;
    f.locals = L;
    f.me = scope ? scope->me : nullptr;
    f.parent = cur;
    Value r;
    try {
        r = exec(f);
    } catch (...) {
        for (Value *x = L; x < sp; ++x) x->release();
        sp = L;
        throw;
    }
    // Runs only after a successful exec. The new names' values move into the scope frame's dyn
    // map, where later Executes and dynVar lookups find them. A plain Ref is read through so the
    // map never points into the slots about to be released. A run that throws keeps none of its
    // new names.
    if (!added.empty()) {
        if (!scope->dyn) scope->dyn = std::make_unique<std::map<QString, Value>>();
        for (auto &a : added) {
            Value v = std::move(L[a.second]);
            if (v.tag == Tag::Ref) v = Value(*v.r);
            (*scope->dyn)[a.first] = std::move(v);
        }
    }
    for (Value *x = L; x < sp; ++x) x->release();
    sp = L;
    // Only Eval gives back its result; both Execute forms yield Empty.
    return mode == 2 ? r : Value();
}

// Calls a script procedure. The argument count must equal nparams exactly, nesting is limited by
// maxDepth and the stack by stackEnd, and checkStop runs on every call so the host can stop deep
// recursion. Slot 0 is the return value, which Ret reads as L[0]; parameters take slots 1 to argc.
Value Interp::call(Proc *p, ClassInstance *me, Value *args, int argc)
{
    if (argc != p->nparams) throwError(E_WrongArgs);
    if (depth >= maxDepth || sp + p->nlocals + 256 > stackEnd) throwError(E_OutOfStack);
    checkStop();
    Value *L = sp;
    sp += p->nlocals;
    for (int i = 0; i < argc; ++i) {
        Value &a = args[i];
        Value &d = L[1 + i]; // Empty: slots above sp always are
        // Tags below Str carry no counted pointer, so copying the three fields is a complete copy.
        if (a.tag < Tag::Str) {
            d.tag = a.tag; d.aux = a.aux; d.raw = a.raw;
        } else if (p->byval[size_t(i)]) {
            Value v = a.deref();
            if (v.tag == Tag::Arr) letValue(v);
            d = std::move(v);
        } else if (a.tag >= Tag::RefElem) {
            d = a;
        } else {
            // ByRef with a plain value, which is a temporary on the caller's stack: its bits move
            // into the parameter and the source slot becomes Empty, so its count is neither
            // duplicated nor released twice.
            d.tag = a.tag; d.aux = a.aux; d.raw = a.raw;
            a.tag = Tag::Empty;
            // S (arr): a value, not a variable, so the procedure gets its own copy
            if (d.tag == Tag::Arr && d.a->rc > 1) letValue(d);
        }
    }
    Frame f;
    f.proc = p;
    f.locals = L;
    f.me = me;
    f.parent = cur;
    // depth counts nested calls for the maxDepth check; Cleanup undoes the increment.
    ++depth;
    // the frame's slots are emptied on every way out, exceptions included
    struct Cleanup {
        Interp *in;
        Value *L;
        ~Cleanup()
        {
            --in->depth;
            for (Value *x = L; x < in->sp; ++x) x->drop();
            in->sp = L;
        }
    } cleanup{this, L};
    Value r = exec(f);
    // A returned reference is resolved here, so the caller never receives a pointer into the slots
    // Cleanup is about to empty.
    if (r.tag >= Tag::RefElem) { Value d = r.deref(); r = std::move(d); }
    return r;
}

// Non-object values are returned as they are, after reading through references. An object must be
// set, and a current interpreter must exist. Member id 0 is invoked as a property get with no
// arguments; an object result raises E_NoMember, so a default value is never itself an object.
Value Interp::defaultValue(const Value &v)
{
    const Value &d = v.deref();
    if (d.tag != Tag::Obj) return d;
    if (!d.o) throwError(E_ObjNotSet);
    Interp *in = current();
    if (!in) throwError(E_NoMember);
    Value r = d.o->invoke(*in, 0, Object::Get, nullptr, 0);
    if (r.tag == Tag::Obj) throwError(E_NoMember);
    return r;
}

// Three built-in ProgIDs are matched case-insensitively. Anything else goes to the host hook with
// the original spelling; a missing hook or a null result raises E_CantCreate with that spelling.
Value Interp::createObject(const QString &progId)
{
    QString id = progId.toLower();
    if (id == QLatin1String("scripting.dictionary")) return Value::object(newDictionary());
    if (id == QLatin1String("scripting.filesystemobject")) return Value::object(newFileSystemObject());
    if (id == QLatin1String("vbscript.regexp")) return Value::object(newRegExp());
    if (hooks->createObject) {
        if (Object *o = hooks->createObject(progId)) return Value::object(o);
    }
    throwError(E_CantCreate, progId);
}

// The instance is wrapped in a Value before Class_Initialize runs, so a reference is held during
// initialisation and released if it throws. Initialize is called with no arguments and with the
// instance as Me.
Value Interp::newInstance(ClassDef *c)
{
    auto *o = new ClassInstance(c, this);
    Value r = Value::object(o);
    if (c->init) call(c->init, o, nullptr, 0);
    return r;
}

// ---- helpers -------------------------------------------------------------------------------------

Value *Interp::varPtr(Frame &f, int32_t packed)
{
    // Resolves a packed kind and index to a writable Value. Locals are followed through
    // references. An undefined global is first looked up among Execute-created variables; then
    // Option Explicit raises E_Undefined, and otherwise the name becomes an implicit variable.
    // Constants and procedures raise E_IllegalAssign. Any other kind is a field of Me.
    int idx = varIndex(packed);
    switch (varKind(packed)) {
    case VLoc: return &f.locals[idx].derefMut();
    case VGlb: {
        Global &g = (*gptr[size_t(idx)]);
        if (g.kind == Global::Undef) {
            if (Value *d = f.dynVar(g.name)) return d;
            if (f.proc->explicitVars) throwError(E_Undefined, spellings.value(g.name, g.name));
            g.kind = Global::Var;
        }
        if (g.kind != Global::Var) throwError(E_IllegalAssign);
        return &g.v;
    }
    default: return &f.me->fields[size_t(idx)];
    }
}

// Offers a name to each global object in registration order; the first whose dispId knows it
// handles the access and true is returned. Unlike memberOf, nothing is cached. aborted is tested
// after invoke because host code may stop the engine during the call. On false, out is untouched.
bool Interp::globalMember(const QString &lname, int kind, Value *args, int argc, Value &out)
{
    for (size_t i = 0; i < globalMembers.size(); ++i) {
        Value holder = globalMembers[i]; // keeps the object alive through the call
        Object *o = holder.o;
        int id = o ? o->dispId(lname) : -1;
        if (id >= 0) {
            out = o->invoke(*this, id, kind, args, argc);
            if (aborted) abortRun();
            return true;
        }
    }
    return false;
}

// Reads a bare name. A variable or constant gives its value, and a procedure is called with no
// arguments, so a Function named without parentheses runs. Failing those, the order is an
// Execute-created variable, a global object's member, then E_Undefined under Option Explicit.
// Otherwise the result is Empty, and the name does not become a variable.
Value Interp::loadGlobal(Frame &f, int gi)
{
    Global &g = (*gptr[size_t(gi)]);
    switch (g.kind) {
    case Global::Var: case Global::Const: return g.v;
    case Global::Proc: return call(g.proc, nullptr, nullptr, 0);
    default: break;
    }
    if (Value *d = f.dynVar(g.name)) return *d;
    Value out;
    if (globalMember(g.name, Object::Get, nullptr, 0, out)) return out;
    if (f.proc->explicitVars) throwError(E_Undefined, spellings.value(g.name, g.name));
    return Value();
}

// Assigns to a bare name, applying the Let or Set rules first. An undefined name tries, in order,
// an Execute-created variable, a global object's property (Let or Set with the value as its one
// argument) and an E_Undefined error under Option Explicit. If all fail it becomes an implicit
// variable. Constants and procedures raise E_IllegalAssign.
void Interp::storeGlobal(Frame &f, int gi, Value v, bool set)
{
    Global &g = (*gptr[size_t(gi)]);
    if (g.kind == Global::Var) {
        if (set) setValue(v); else letValue(v);
        g.v = std::move(v);
        return;
    }
    if (g.kind == Global::Undef) {
        if (Value *d = f.dynVar(g.name)) {
            if (set) setValue(v); else letValue(v);
            *d = std::move(v);
            return;
        }
        // The member receives a copy in arg; v stays intact for the fallback store below.
        Value arg = v, out;
        if (globalMember(g.name, set ? Object::Set : Object::Let, &arg, 1, out)) return;
        if (f.proc->explicitVars) throwError(E_Undefined, spellings.value(g.name, g.name));
        if (set) setValue(v); else letValue(v);
        g.kind = Global::Var;
        g.v = std::move(v);
        return;
    }
    throwError(E_IllegalAssign, g.name);
}

// Handles name(args). A procedure is called, and a variable or constant is indexed: an array
// element or an object's default member. An undefined name tries the global objects' members. If
// none has it, the error is E_Undefined under Option Explicit and E_TypeMismatch otherwise.
Value Interp::callGlobal(Frame &f, int gi, Value *args, int argc)
{
    Global &g = (*gptr[size_t(gi)]);
    switch (g.kind) {
    case Global::Proc: return call(g.proc, nullptr, args, argc);
    case Global::Var: case Global::Const:
        return indexValue(g.v, args, argc);
    default: break;
    }
    Value out;
    if (globalMember(g.name, Object::Get, args, argc, out)) return out;
    if (f.proc->explicitVars) throwError(E_Undefined, spellings.value(g.name, g.name));
    throwError(E_TypeMismatch, (*gptr[size_t(gi)]).name);
}

// Creates, on first use, the GlobalObject that stands for the script itself (Me in top-level code)
// and caches it in scriptHolder. The destructor clears its interp pointer.
Value Interp::scriptObject()
{
    if (scriptHolder.tag != Tag::Obj) scriptHolder = Value::object(new GlobalObject(this));
    return scriptHolder;
}

// Path by which the script object's members reach globals. Let and Set need exactly one argument,
// which is stored after reading through references; reads call with arguments or load without.
// Resolution uses cur, the frame currently running, for Execute-created variables and the Option
// Explicit setting, so cur must be set.
Value Interp::scriptMember(int gi, int kind, Value *args, int argc)
{
    if (kind & (Object::Let | Object::Set)) {
        if (argc != 1) throwError(E_WrongArgs);
        storeGlobal(*cur, gi, args[0].deref(), kind & Object::Set);
        return Value();
    }
    return argc ? callGlobal(*cur, gi, args, argc) : loadGlobal(*cur, gi);
}

// An array is indexed through flatIndex. An object is asked for its default member (id 0) with the
// indices as arguments. The copy in keep holds the object during invoke, even if the call replaces
// the variable it came from.
Value Interp::indexValue(const Value &tv, Value *args, int argc)
{
    const Value &t = tv.deref();
    if (t.tag == Tag::Arr) {
        int64_t i = t.a->flatIndex(args, argc, *this);
        return t.a->v[size_t(i)];
    }
    if (t.tag == Tag::Obj) {
        if (!t.o) throwError(E_ObjNotSet);
        Value keep = t;
        return keep.o->invoke(*this, 0, Object::Get, args, argc);
    }
    throwError(E_TypeMismatch); // x() on a plain value

}

// An array element receives the value after the Let or Set rules. For an object, the value is
// appended to the indices and the default member is invoked with Let or Set. Example: d("k") = 5
// invokes id 0 with ("k", 5) and argc 2. Any other target raises E_TypeMismatch.
void Interp::storeIndexed(Value &tv, Value *args, int argc, Value v, bool set)
{
    Value &t = tv.derefMut();
    if (t.tag == Tag::Arr) {
        if (set) setValue(v); else letValue(v);
        int64_t i = t.a->flatIndex(args, argc, *this);
        t.a->v[size_t(i)] = std::move(v);
        return;
    }
    if (t.tag == Tag::Obj) {
        if (!t.o) throwError(E_ObjNotSet);
        Value keep = t;
        std::vector<Value> all(args, args + argc);
        all.push_back(std::move(v));
        keep.o->invoke(*this, 0, set ? Object::Set : Object::Let, all.data(), argc + 1);
        return;
    }
    throwError(E_TypeMismatch);
}

// Member access on an object. Each instruction has a MemberCache keyed by classKey; when the next
// object has the same key, the cached dispId is reused without a name lookup. A negative id is
// cached too, so a missing member raises E_NoMember again without searching. keep holds the object
// during invoke, and aborted is tested after it.
Value Interp::callMember(Frame &f, const Value &ov, int ni, int kind, Value *args, int argc)
{
    const Value &o = ov.deref();
    if (o.tag != Tag::Obj) throwError(E_ObjRequired);
    if (!o.o) throwError(E_ObjNotSet);
    MemberCache &mc = f.proc->caches[size_t(ni)];
    const void *key = o.o->classKey();
    int id;
    if (mc.key == key) id = mc.id;
    else {
        id = o.o->dispId(f.proc->names[size_t(ni)]);
        mc.key = key;
        mc.id = id;
    }
    if (id < 0) throwError(E_NoMember, f.proc->names[size_t(ni)]);
    Value keep = o;
    Value r = keep.o->invoke(*this, id, kind, args, argc);
    if (aborted) abortRun();
    return r;
}

// Member access on Me: the id is looked up by name in the class's table on every call, without a
// cache. A missing name is passed as -1, and invokeMember decides what that means.
Value Interp::meMember(Frame &f, int ni, int kind, Value *args, int argc)
{
    ClassInstance *me = f.me;
    int id = me->cls->ids.value(f.proc->names[size_t(ni)], -1);
    return me->invokeMember(*this, id, kind, args, argc);
}

// Each bound is an upper bound; the lower bound is always 0, so a dimension holds ub + 1 elements
// and ub = -1 gives an empty one. total is checked against kMaxElements after every dimension,
// before the product can overflow. Example: ReDim a(2, 3) makes dims {0,3} and {0,4} and 12
// elements.
void Interp::redim(Value &target, Value *bounds, int n, bool preserve)
{
    // a fixed array cannot change, whatever the bounds asked for
    if (target.tag == Tag::Arr && (target.a->fixed || target.a->locks > 0)) throwError(E_ArrayLocked);
    std::vector<ArrayData::Dim> dims;
    int64_t total = 1;
    for (int i = 0; i < n; ++i) {
        int32_t ub = toLong(bounds[i]);
        if (ub < -1) throwError(E_Subscript);
        dims.push_back({0, ub + 1});
        total *= int64_t(ub) + 1;
        if (total > int64_t(kMaxElements)) throwError(E_OutOfMemory);
    }
    if (n == 0) total = 0; // Dim a(): no elements until ReDim
    ArrayData *old = target.tag == Tag::Arr ? target.a : nullptr;
    auto *a = new ArrayData;
    a->dims = dims;
    try {
        a->v.resize(size_t(total));
    } catch (const std::bad_alloc &) {
        delete a;
        throwError(E_OutOfMemory);
    }
    // Preserve needs the same number of dimensions, and every dimension but the last must keep its
    // count. An old array with no dimensions, as left by Erase, has nothing to keep. Elements are
    // moved by flat position up to the smaller of the two sizes.
    if (preserve && old && !old->dims.empty()) {
        if (old->dims.size() != dims.size()) { delete a; throwError(E_Subscript); }
        for (size_t k = 0; k + 1 < dims.size(); ++k)
            if (old->dims[k].count != dims[k].count) { delete a; throwError(E_Subscript); }
        size_t keep = std::min(old->v.size(), a->v.size());
        for (size_t i = 0; i < keep; ++i) a->v[i] = std::move(old->v[i]);
    }
    // The new array replaces the old one, which is released; its elements that were kept are
    // already moved out.
    target = Value::array(a);
}

// ---- the machine -------------------------------------------------------------------------------

// Slots above sp are always Empty, so pushing writes without releasing.
#define POP() (std::move(*--sp))
// PUSH picks pushValue's copy or move overload by the argument's value category, so temporaries
// are moved without counting.
#define PUSH(x) (pushValue(sp, (x)))

namespace {
// Copies the bits and adds a reference only for the counted tags, from Str up to but not including
// Ref. A plain Ref is a pointer to a slot and carries no count.
inline __attribute__((always_inline)) void pushValue(Value *&sp, const Value &v)
{
    Value *d = sp++;
    d->tag = v.tag;
    d->aux = v.aux;
    d->raw = v.raw;
    if (v.tag >= Tag::Str && v.tag < Tag::Ref) d->addRef();
}
// Takes over the source's bits and marks the source Empty, so the reference count moves with the
// value and is not touched.
inline __attribute__((always_inline)) void pushValue(Value *&sp, Value &&v)
{
    Value *d = sp++;
    d->tag = v.tag;
    d->aux = v.aux;
    d->raw = v.raw;
    v.tag = Tag::Empty;
}
// Integer (1) or Double (2) operand of the typed fast paths, else 0.
inline __attribute__((always_inline)) int numKind(const Value &v, int64_t &x, double &d)
{
    // compares rather than a jump table: the branches predict per call site
    if (v.tag == Tag::Long) { x = v.l; return 1; }
    if (v.tag == Tag::Int) { x = v.i; return 1; }
    if (v.tag == Tag::Double) { d = v.d; return 2; }
    return 0;
}

// Pops the stack operands of a binary instruction and stores its numeric result where the
// instruction says: a local (d) or the stack.
// Operand bits of a binary instruction: 1 the right operand is the immediate b, 2 the left one
// is the local slot a; the others are on the stack.
inline int stackOperands(const Ins &in) { return ((in.c & 1) ? 0 : 1) + ((in.c & 2) ? 0 : 1); }

// d, when nonzero, is the destination local's index plus one; 0 means the stack. Example: with c =
// 1 (immediate right, left on the stack) n is 1, so with d set the left operand is dropped and L[d
// - 1] receives the number. A counted old value in the destination is released first. Without d,
// the result is pushed when no operand was on the stack, and otherwise it overwrites the remaining
// operand in place.
inline __attribute__((always_inline)) void storeNumber(Value *&sp, Value *L, const Ins &in, Tag t, int64_t raw)
{
    const int n = stackOperands(in);
    if (n == 2) (--sp)->drop();
    if (in.d) {
        if (n) (--sp)->drop();
        Value &slot = L[in.d - 1];
        Value &dst = slot.tag >= Tag::RefElem ? slot.derefMut() : slot;
        if (dst.tag >= Tag::Str && dst.tag < Tag::Ref) dst.release();
        dst.tag = t;
        dst.raw = raw;
        return;
    }
    if (!n) { sp->tag = t; sp->raw = raw; ++sp; return; }
    Value &top = sp[-1];
    if (top.tag >= Tag::Str && top.tag < Tag::Ref) top.release();
    top.tag = t;
    top.raw = raw;
}

// The specialised binary instructions: K the operation (0 Add, 1 Sub, 2 Mul, 3 Mod, 4 Eq, 5 Ne,
// 6 Lt, 7 Le, 8 Gt, 9 Ge), M the places of the operands. False leaves the work to the general
// handler (other types, overflow, division by zero), before anything has changed.
template <int K, int M>
inline __attribute__((always_inline)) bool fastBinary(Value *&sp, Value *L, const Ins &I, const Ins *&next, const Ins *code, Interp &in)
{
    // The immediate is the signed 16-bit field b. bothInt decides whether an Integer result may
    // stay Integer; an Integer left with an immediate right counts as two Integers.
    constexpr bool leftLocal = M & 2, rightImm = M & 1;
    constexpr int n = (rightImm ? 0 : 1) + (leftLocal ? 0 : 1);
    const Value &av = leftLocal ? L[I.a] : (rightImm ? sp[-1] : sp[-2]);
    int64_t x, y;
    double dx = 0, dy = 0;
    const int ka = numKind(av, x, dx);
    if (!ka) return false;
    int kb;
    bool bothInt;
    if constexpr (rightImm) {
        kb = 1;
        y = int16_t(I.b);
        bothInt = av.tag == Tag::Int;
    } else {
        const Value &bv = sp[-1];
        kb = numKind(bv, y, dy);
        if (!kb) return false;
        bothInt = av.tag == Tag::Int && bv.tag == Tag::Int;
    }
    // Arithmetic keeps the narrowest type that fits. Example: Integer 200 * 200 = 40000 does not
    // fit 16 bits and becomes Long 40000, and a product beyond 32 bits becomes Double.
    if constexpr (K <= 3) {
        Tag rt;
        int64_t raw;
        if (ka == 1 && kb == 1) {
            if constexpr (K == 3) {
                // Divisors 0 and -1 go to the general handler; for the others x % y keeps the sign
                // of x, and the result takes Integer or Long by bothInt.
                if (y == 0 || y == -1) return false;
                int64_t r = x % y;
                rt = bothInt ? Tag::Int : Tag::Long;
                raw = bothInt ? int64_t(int16_t(r)) : int64_t(int32_t(r));
            } else {
                int64_t r = K == 0 ? x + y : (K == 1 ? x - y : x * y);
                if (bothInt && r >= -32768 && r <= 32767) { rt = Tag::Int; raw = int16_t(r); }
                else if (r >= INT32_MIN && r <= INT32_MAX) { rt = Tag::Long; raw = int32_t(r); }
                else { rt = Tag::Double; double d = double(r); memcpy(&raw, &d, 8); }
            }
        } else {
            // Mod with a Double operand is always left to the general handler.
            if constexpr (K == 3) return false;
            if (ka == 1) dx = double(x);
            if (kb == 1) dy = double(y);
            double d = K == 0 ? dx + dy : (K == 1 ? dx - dy : dx * dy);
            // An infinite result goes to the general handler, which decides the error; nothing has
            // been changed yet.
            if (std::isinf(d)) return false;
            rt = Tag::Double;
            memcpy(&raw, &d, 8);
        }
        if constexpr (n == 2) (--sp)->drop();
        if (I.d) {
            if constexpr (n > 0) (--sp)->drop();
            Value &slot = L[I.d - 1];
            Value &dst = slot.tag >= Tag::RefElem ? slot.derefMut() : slot;
            if (dst.tag >= Tag::Str && dst.tag < Tag::Ref) dst.release();
            dst.tag = rt;
            dst.raw = raw;
            return true;
        }
        if constexpr (n == 0) {
            sp->tag = rt;
            sp->raw = raw;
            ++sp;
        } else {
            Value &top = sp[-1];
            top.tag = rt; // a number was there: nothing to release
            top.raw = raw;
        }
        return true;
    } else {
        int c;
        if (ka == 1 && kb == 1) c = x < y ? -1 : (x > y ? 1 : 0);
        else {
            if (ka == 1) dx = double(x);
            if (kb == 1) dy = double(y);
            if (dx != dx || dy != dy) return false; // NaN: the general rule
            c = dx < dy ? -1 : (dx > dy ? 1 : 0);
        }
        const bool t = K == 4 ? c == 0 : K == 5 ? c != 0 : K == 6 ? c < 0 : K == 7 ? c <= 0 : K == 8 ? c > 0 : c >= 0;
        // Numeric operands own no counted data, so marking their slots Empty frees them.
        if constexpr (n == 2) { sp -= 2; sp[0].tag = Tag::Empty; sp[1].tag = Tag::Empty; }
        if constexpr (n == 1) { --sp; sp->tag = Tag::Empty; }
        // Fused with the conditional jump that followed: d is the jump target plus one. A backward
        // target calls checkStop, so a loop written with this compare can still be stopped.
        if (I.d > 0) {
            if (!t) {
                if (code + (I.d - 1) < next) in.checkStop();
                next = code + (I.d - 1);
            }
            return true;
        }
        sp->tag = Tag::Bool;
        sp->raw = t;
        ++sp;
        return true;
    }
}

// General-path completion: every stack operand is dropped, then r goes to local d - 1 (through a
// reference) or is pushed as a new value.
void finishBinary(Value *&sp, Value *L, const Ins &in, Value r)
{
    for (int n = stackOperands(in); n > 0; --n) (--sp)->drop();
    if (in.d) {
        Value &slot = L[in.d - 1];
        Value &dst = slot.tag >= Tag::RefElem ? slot.derefMut() : slot;
        dst = std::move(r);
        return;
    }
    pushValue(sp, std::move(r));
}
} // namespace

// Runs frame f from instruction pc and sets cur to it; Restore puts the previous frame back on any
// exit. base is sp at entry: Ret and the error handler drop everything above it. The outer loop
// lets a caught error continue at a new pc under On Error Resume Next.
Value Interp::exec(Frame &f, int pc)
{
    Proc *const p = f.proc;
    const Ins *const code = p->code.data();
    Value *const L = f.locals;
    Value *const base = sp;
    Frame *saved = cur;
    cur = &f;
    struct Restore {
        Interp *in;
        Frame *saved;
        ~Restore() { in->cur = saved; }
    } restore{this, saved};
    const Ins *next = code + pc;
    for (;;) {
        try {
            for (;;) {
                // threaded dispatch: one indirect jump per handler predicts far better than a switch
                static void *const labels[] = {&&L_Nop, &&L_Line, &&L_PushConst, &&L_PushInt, &&L_PushEmpty, &&L_PushNull, &&L_PushNothing, &&L_PushMe, &&L_Pop, &&L_Dup, &&L_LdLoc, &&L_LdGlb, &&L_LdFld, &&L_StLoc, &&L_StGlb, &&L_StFld, &&L_SetLoc, &&L_SetGlb, &&L_SetFld, &&L_RefLoc, &&L_RefGlb, &&L_RefFld, &&L_IdxLoc, &&L_IdxGlb, &&L_IdxFld, &&L_RefIdxLoc, &&L_RefIdxGlb, &&L_RefIdxFld, &&L_StIdxLoc, &&L_StIdxGlb, &&L_StIdxFld, &&L_SetIdxLoc, &&L_SetIdxGlb, &&L_SetIdxFld, &&L_CallGlb, &&L_CallBuiltin, &&L_CallMember, &&L_StMember, &&L_SetMember, &&L_CallMe, &&L_StMe, &&L_SetMe, &&L_Index, &&L_StIndex, &&L_SetIndex, &&L_Add, &&L_Sub, &&L_Mul, &&L_Div, &&L_IDiv, &&L_Mod, &&L_Pow, &&L_Neg, &&L_Concat, &&L_Eq, &&L_Ne, &&L_Lt, &&L_Le, &&L_Gt, &&L_Ge, &&L_Is, &&L_Not, &&L_And, &&L_Or, &&L_Xor, &&L_Eqv, &&L_Imp, &&L_ConcatLoc, &&L_ConcatGlb, &&L_Jmp, &&L_JmpF, &&L_JmpT, &&L_ForInit, &&L_ForStep, &&L_ForEachInit, &&L_ForEachStep, &&L_Ret, &&L_OnErrResume, &&L_OnErrGoto0, &&L_New, &&L_ReDim, &&L_ReDimPreserve, &&L_Erase, &&L_DimArray, &&L_StConstGlb, &&L_Execute, &&L_ExecuteGlobal, &&L_Eval, &&L_CaseEq, &&L_CaseCmp, &&L_LdLocM, &&L_StLocM, &&L_SetLocM, &&L_RefLocM, &&L_Fail, &&L_MovLoc, &&L_FAdd0, &&L_FAdd1, &&L_FAdd2, &&L_FAdd3, &&L_FSub0, &&L_FSub1, &&L_FSub2, &&L_FSub3, &&L_FMul0, &&L_FMul1, &&L_FMul2, &&L_FMul3, &&L_FMod0, &&L_FMod1, &&L_FMod2, &&L_FMod3, &&L_FEq0, &&L_FEq1, &&L_FEq2, &&L_FEq3, &&L_FNe0, &&L_FNe1, &&L_FNe2, &&L_FNe3, &&L_FLt0, &&L_FLt1, &&L_FLt2, &&L_FLt3, &&L_FLe0, &&L_FLe1, &&L_FLe2, &&L_FLe3, &&L_FGt0, &&L_FGt1, &&L_FGt2, &&L_FGt3, &&L_FGe0, &&L_FGe1, &&L_FGe2, &&L_FGe3};
// A plain goto runs the destructors of the handler's locals; the computed one would not.
#define DISPATCH() goto dispatch
#define NEXT() goto dispatch
#define I (*ip)
                const Ins *ip;
            dispatch:
                // next is advanced before the handler runs, so a handler sees it as the following
                // instruction. Jumps overwrite it, and the error handler takes next - 1 as the
                // failing instruction.
                ip = next++;
                // labels is indexed by the Op value, so its entries must stay in exactly the order
                // of Op.
                goto *labels[size_t(ip->op)];
                L_Nop: NEXT();
                L_Line: NEXT();
                // A constant is copied with its reference count raised; the constant table keeps
                // its own copy.
                L_PushConst: PUSH(p->consts[size_t(I.a)]); NEXT();
                // a is sign-extended from 16 bits into an Integer.
                L_PushInt: PUSH(Value::integer(int16_t(I.a))); NEXT();
                L_PushEmpty: PUSH(Value()); NEXT();
                L_PushNull: PUSH(Value::null()); NEXT();
                L_PushNothing: PUSH(Value::nothing()); NEXT();
                // Inside a class method Me is the instance; in other code it is the script object.
                L_PushMe: PUSH(f.me ? Value::object(f.me) : scriptObject()); NEXT();
                L_Pop: (--sp)->drop(); NEXT();
                L_Dup: PUSH(Value(sp[-1])); NEXT();
                // A reference is read through, so the stack receives a value rather than an alias.
                L_LdLoc: {
                    const Value &v = L[I.a];
                    if (v.tag >= Tag::RefElem) PUSH(v.deref());
                    else PUSH(v);
                    NEXT();
                }
                // Variables and constants are pushed directly; other kinds go to loadGlobal, which
                // may call a procedure or a global object's member.
                L_LdGlb: {
                    Global &g = (*gptr[size_t(I.a)]);
                    if (g.kind == Global::Var || g.kind == Global::Const) PUSH(g.v);
                    else { Value v = loadGlobal(f, I.a); PUSH(std::move(v)); }
                    NEXT();
                }
                L_LdFld: PUSH(f.me->fields[size_t(I.a)]); NEXT();
                // Scalars skip letValue. A local holding a reference, such as a ByRef parameter,
                // is written through, so the caller's variable changes.
                L_StLoc: {
                    Value v = POP();
                    if (v.tag >= Tag::Str) letValue(v);
                    Value &d = L[I.a];
                    if (d.tag >= Tag::RefElem) d.derefMut() = std::move(v);
                    else d = std::move(v);
                    NEXT();
                }
                // The inline store applies only to an existing variable and a scalar value;
                // arrays, objects and undefined names need storeGlobal's rules.
                L_StGlb: {
                    Value v = POP();
                    Global &g = (*gptr[size_t(I.a)]);
                    if (g.kind == Global::Var && v.tag < Tag::Str) g.v = std::move(v);
                    else storeGlobal(f, I.a, std::move(v), false);
                    NEXT();
                }
                L_StFld: {
                    Value v = POP();
                    letValue(v);
                    f.me->fields[size_t(I.a)] = std::move(v);
                    NEXT();
                }
                // With b nonzero the object check is skipped and the slot itself is overwritten,
                // even when it holds a reference.
                L_SetLoc: {
                    Value v = POP();
                    if (!I.b) setValue(v);
                    Value &d = L[I.a];
                    if (d.tag >= Tag::RefElem && !I.b) d.derefMut() = std::move(v);
                    else d = std::move(v);
                    NEXT();
                }
                L_SetGlb: storeGlobal(f, I.a, POP(), true); NEXT();
                L_SetFld: {
                    Value v = POP();
                    setValue(v);
                    f.me->fields[size_t(I.a)] = std::move(v);
                    NEXT();
                }
                // Pushes an alias to the local. An existing reference is passed on unchanged, so
                // references never chain.
                L_RefLoc: {
                    Value &v = L[I.a];
                    if (v.tag >= Tag::RefElem) PUSH(v);
                    else PUSH(Value::ref(&v));
                    NEXT();
                }
                // A variable, or an undefined name that an Execute created, is passed by
                // reference. An undefined name without Option Explicit passes a global object's
                // member value, or else becomes an implicit variable and is referenced. Anything
                // else, such as a constant or a procedure's result, is passed as a value.
                L_RefGlb: {
                    Global &g = (*gptr[size_t(I.a)]);
                    if (g.kind == Global::Var) PUSH(Value::ref(&g.v));
                    else if (Value *dv = g.kind == Global::Undef ? f.dynVar(g.name) : nullptr) PUSH(Value::ref(dv));
                    else if (g.kind == Global::Undef && !p->explicitVars) {
                        Value out;
                        if (globalMember(g.name, Object::Get, nullptr, 0, out)) PUSH(std::move(out));
                        else { g.kind = Global::Var; PUSH(Value::ref(&g.v)); }
                    } else { Value v = loadGlobal(f, I.a); PUSH(std::move(v)); }
                    NEXT();
                }
                L_RefFld: PUSH(Value::ref(&f.me->fields[size_t(I.a)])); NEXT();
                // The top b values are the indices. A global procedure is called with them, and a
                // global that is not an array variable goes to callGlobal. The Ref variants push a
                // reference to the array element, so a ByRef parameter can assign into it.
                L_IdxLoc: L_IdxGlb: L_IdxFld:
                L_RefIdxLoc: L_RefIdxGlb: L_RefIdxFld: {
                    Value *args = sp - I.b;
                    Value r;
                    bool ref = I.op >= Op::RefIdxLoc;
                    Value *target;
                    if (I.op == Op::IdxLoc || I.op == Op::RefIdxLoc) target = &L[I.a].derefMut();
                    else if (I.op == Op::IdxFld || I.op == Op::RefIdxFld) target = &f.me->fields[size_t(I.a)];
                    else {
                        Global &g = (*gptr[size_t(I.a)]);
                        if (g.kind == Global::Proc) {
                            r = call(g.proc, nullptr, args, I.b);
                            while (sp > args) (--sp)->drop();
                            PUSH(std::move(r));
                            NEXT();
                        }
                        if (g.kind != Global::Var || g.v.tag != Tag::Arr) {
                            r = callGlobal(f, I.a, args, I.b);
                            while (sp > args) (--sp)->drop();
                            PUSH(std::move(r));
                            NEXT();
                        }
                        target = &g.v;
                    }
                    if (target->tag == Tag::Arr) {
                        int64_t i = target->a->flatIndex(args, I.b, *this);
                        r = ref ? Value::refElem(target->a, int32_t(i)) : target->a->v[size_t(i)];
                    } else {
                        r = indexValue(*target, args, I.b);
                    }
                    while (sp > args) (--sp)->drop();
                    PUSH(std::move(r));
                    NEXT();
                }
                // The value is popped first, then the indices below it. The Set variants lie 3
                // above their St counterparts in Op, which gives kindOp. An undefined global first
                // offers a global object the indices plus the value; otherwise varPtr may create
                // the variable or raise E_Undefined.
                L_StIdxLoc: L_StIdxGlb: L_StIdxFld:
                L_SetIdxLoc: L_SetIdxGlb: L_SetIdxFld: {
                    Value v = POP();
                    Value *args = sp - I.b;
                    bool set = I.op >= Op::SetIdxLoc;
                    Op kindOp = set ? Op(int(I.op) - 3) : I.op;
                    Value *target;
                    if (kindOp == Op::StIdxLoc) target = &L[I.a].derefMut();
                    else if (kindOp == Op::StIdxFld) target = &f.me->fields[size_t(I.a)];
                    else {
                        Global &g = (*gptr[size_t(I.a)]);
                        if (g.kind == Global::Undef) {
                            Value out;
                            std::vector<Value> all(args, args + I.b);
                            all.push_back(v);
                            if (globalMember(g.name, set ? Object::Set : Object::Let, all.data(), I.b + 1, out)) {
                                while (sp > args) (--sp)->drop();
                                NEXT();
                            }
                        }
                        target = varPtr(f, packVar(VGlb, I.a));
                    }
                    storeIndexed(*target, args, I.b, std::move(v), set);
                    while (sp > args) (--sp)->drop();
                    NEXT();
                }
                L_CallGlb: {
                    Value *args = sp - I.b;
                    Value r = callGlobal(f, I.a, args, I.b);
                    while (sp > args) (--sp)->drop();
                    PUSH(std::move(r));
                    NEXT();
                }
                // The argument count is checked against the builtin's minimum and maximum before
                // it runs.
                L_CallBuiltin: {
                    const Builtin &b = builtins()[size_t(I.a)];
                    if (I.b < b.minArgs || I.b > b.maxArgs) throwError(E_WrongArgs, QString::fromLatin1(b.name));
                    Value *args = sp - I.b;
                    Value r = b.fn(*this, args, I.b);
                    while (sp > args) (--sp)->drop();
                    PUSH(std::move(r));
                    NEXT();
                }
                // The object lies just below the arguments (args[-1]) and is dropped together with
                // them.
                L_CallMember: {
                    Value *args = sp - I.b;
                    Value r = callMember(f, args[-1], I.a, Object::Get, args, I.b);
                    while (sp > args - 1) (--sp)->drop();
                    PUSH(std::move(r));
                    NEXT();
                }
                L_StMember: L_SetMember: {
                    // Stack layout: object, then the b arguments, then the value on top; the
                    // member receives b + 1 arguments, the value last.
                    Value *args = sp - I.b - 1;
                    if (I.op == Op::SetMember) setValue(sp[-1]);
                    else {
                        // a Let passes values: arrays by copy, objects by their default member,
                        // except that a script's Property Let receives the object itself
                        Value d = sp[-1].deref();
                        const Value &target = args[-1].deref();
                        if (!(d.tag == Tag::Obj && target.tag == Tag::Obj && dynamic_cast<ClassInstance *>(target.o))) letValue(d);
                        sp[-1] = std::move(d);
                    }
                    callMember(f, args[-1], I.a, I.op == Op::SetMember ? Object::Set : Object::Let, args, I.b + 1);
                    while (sp > args - 1) (--sp)->drop();
                    NEXT();
                }
                L_CallMe: {
                    Value *args = sp - I.b;
                    Value r = meMember(f, I.a, Object::Get, args, I.b);
                    while (sp > args) (--sp)->drop();
                    PUSH(std::move(r));
                    NEXT();
                }
                // Like StMember but on Me, so there is no object below the arguments. Under Let an
                // object value stays an object rather than becoming its default value.
                L_StMe: L_SetMe: {
                    Value *args = sp - I.b - 1;
                    if (I.op == Op::SetMe) setValue(sp[-1]);
                    else {
                        Value d = sp[-1].deref();
                        if (d.tag != Tag::Obj) letValue(d);
                        sp[-1] = std::move(d);
                    }
                    meMember(f, I.a, I.op == Op::SetMe ? Object::Set : Object::Let, args, I.b + 1);
                    while (sp > args) (--sp)->drop();
                    NEXT();
                }
                // The value to index lies just below the indices and is dropped with them.
                L_Index: {
                    Value *args = sp - I.b;
                    Value r = indexValue(args[-1], args, I.b);
                    while (sp > args - 1) (--sp)->drop();
                    PUSH(std::move(r));
                    NEXT();
                }
                L_StIndex: L_SetIndex: {
                    Value v = POP();
                    Value *args = sp - I.b;
                    // A copy of a reference or of an array still points at the same storage, so
                    // the element write reaches it.
                    Value target = args[-1];
                    storeIndexed(target, args, I.b, std::move(v), I.op == Op::SetIndex);
                    while (sp > args - 1) (--sp)->drop();
                    NEXT();
                }
                L_Add: L_Sub: L_Mul: {
                    // Operands: a local slot (c & 2) or the stack, and an immediate (c & 1) or
                    // the stack; the result goes to a local (d) or the stack. Integer, Long and
                    // Double operands are computed here without building Values.
                    const Op k = baseOp(I.op);
                    // The operation comes from baseOp(I.op), which is how the FSub and FMul
                    // declines that jump here compute their own operation.
                    const Value &av = (I.c & 2) ? L[I.a] : ((I.c & 1) ? sp[-1] : sp[-2]);
                    const Value &bv = sp[-1];
                    int64_t x, y;
                    double dx, dy;
                    int ka = numKind(av, x, dx), kb;
                    bool bothInt;
                    if (I.c & 1) { kb = 1; y = int16_t(I.b); bothInt = av.tag == Tag::Int; }
                    else { kb = numKind(bv, y, dy); bothInt = av.tag == Tag::Int && bv.tag == Tag::Int; }
                    Tag rt;
                    int64_t rraw;
                    if (ka == 1 && kb == 1) {
                        int64_t r = k == Op::Add ? x + y : (k == Op::Sub ? x - y : x * y);
                        if (bothInt && r >= -32768 && r <= 32767) { rt = Tag::Int; rraw = int16_t(r); }
                        else if (r >= INT32_MIN && r <= INT32_MAX) { rt = Tag::Long; rraw = int32_t(r); }
                        else { rt = Tag::Double; double d = double(r); memcpy(&rraw, &d, 8); }
                    } else if (ka && kb) {
                        if (ka == 1) dx = double(x);
                        if (kb == 1) dy = double(y);
                        double d = k == Op::Add ? dx + dy : (k == Op::Sub ? dx - dy : dx * dy);
                        // Unlike the fast path, this handler raises E_Overflow itself for an
                        // infinite result.
                        if (std::isinf(d)) throwError(E_Overflow);
                        rt = Tag::Double;
                        memcpy(&rraw, &d, 8);
                    } else {
                        // The immediate is made into an Integer Value so the general operators can
                        // take it.
                        Value imm;
                        if (I.c & 1) { imm.tag = Tag::Int; imm.raw = int16_t(I.b); }
                        const Value &sa = av.deref(), &sb = (I.c & 1) ? imm : bv;
                        Value r = k == Op::Add ? opAdd(sa, sb) : (k == Op::Sub ? opSub(sa, sb) : opMul(sa, sb));
                        finishBinary(sp, L, I, std::move(r));
                        NEXT();
                    }
                    storeNumber(sp, L, I, rt, rraw);
                    NEXT();
                }
                // Div, IDiv, Pow and the logical operators take both operands from the stack, and
                // the result replaces the left one.
                L_Div: { Value b = POP(); sp[-1] = opDiv(sp[-1], b); NEXT(); }
                L_IDiv: { Value b = POP(); sp[-1] = opIDiv(sp[-1], b); NEXT(); }
                // Same operand layout as Add. The integer path declines divisors 0 and -1, which
                // go to opMod with everything else.
                L_Mod: {
                    const Value &av = (I.c & 2) ? L[I.a] : ((I.c & 1) ? sp[-1] : sp[-2]);
                    const Value &bv = sp[-1];
                    int64_t x, y;
                    double dx, dy;
                    int ka = numKind(av, x, dx), kb;
                    bool bothInt;
                    if (I.c & 1) { kb = 1; y = int16_t(I.b); bothInt = av.tag == Tag::Int; }
                    else { kb = numKind(bv, y, dy); bothInt = av.tag == Tag::Int && bv.tag == Tag::Int; }
                    if (ka == 1 && kb == 1 && y != 0 && y != -1) {
                        int64_t r = x % y;
                        storeNumber(sp, L, I, bothInt ? Tag::Int : Tag::Long, bothInt ? int64_t(int16_t(r)) : int64_t(int32_t(r)));
                        NEXT();
                    }
                    Value imm;
                    if (I.c & 1) { imm.tag = Tag::Int; imm.raw = int16_t(I.b); }
                    Value r = opMod(av.deref(), (I.c & 1) ? imm : bv);
                    finishBinary(sp, L, I, std::move(r));
                    NEXT();
                }
                L_Pow: { Value b = POP(); sp[-1] = opPow(sp[-1], b); NEXT(); }
                L_Neg: sp[-1] = opNeg(sp[-1]); NEXT();
                L_Concat: { Value b = POP(); sp[-1] = opConcat(sp[-1], b); NEXT(); }
                // c == 2 means the operands cannot be ordered, as with Null. The comparison is
                // then false, so a fused jump is taken, and the unfused form pushes Null.
                L_Eq: L_Ne: L_Lt: L_Le: L_Gt: L_Ge: {
                    const Value &av = (I.c & 2) ? L[I.a] : ((I.c & 1) ? sp[-1] : sp[-2]);
                    const Value &bv = sp[-1];
                    int64_t x, y;
                    double dx, dy;
                    int ka = numKind(av, x, dx), kb;
                    if (I.c & 1) { kb = 1; y = int16_t(I.b); }
                    else kb = numKind(bv, y, dy);
                    int c;
                    if (ka == 1 && kb == 1) c = x < y ? -1 : (x > y ? 1 : 0);
                    else if (ka && kb) {
                        if (ka == 1) dx = double(x);
                        if (kb == 1) dy = double(y);
                        // A NaN operand yields 2 and is handed to compareValues.
                        c = dx < dy ? -1 : (dx > dy ? 1 : (dx == dy ? 0 : 2));
                        if (c == 2) c = compareValues(av.deref(), bv); // NaN: the general rule
                    } else {
                        Value imm;
                        if (I.c & 1) { imm.tag = Tag::Int; imm.raw = int16_t(I.b); }
                        c = compareValues(av.deref(), (I.c & 1) ? imm : bv, false, I.h);
                    }
                    for (int n = stackOperands(I); n > 0; --n) (--sp)->drop();
                    bool t = false;
                    if (c != 2) {
                        switch (baseOp(I.op)) {
                        case Op::Eq: t = c == 0; break;
                        case Op::Ne: t = c != 0; break;
                        case Op::Lt: t = c < 0; break;
                        case Op::Le: t = c <= 0; break;
                        case Op::Gt: t = c > 0; break;
                        default: t = c >= 0; break;
                        }
                    }
                    if (I.d > 0) {
                        // fused with the conditional jump that followed: jump when not true
                        if (!t) {
                            if (code + (I.d - 1) < next) checkStop();
                            next = code + (I.d - 1);
                        }
                        NEXT();
                    }
                    PUSH(c == 2 ? Value::null() : Value::boolean(t));
                    NEXT();
                }
                // Both operands must be objects; identity is pointer equality, so two unset object
                // references compare as the same.
                L_Is: {
                    Value b = POP();
                    const Value &x = sp[-1].deref(), &y = b.deref();
                    if (x.tag != Tag::Obj || y.tag != Tag::Obj) throwError(E_ObjRequired);
                    sp[-1] = Value::boolean(x.o == y.o);
                    NEXT();
                }
                L_Not: sp[-1] = opNot(sp[-1]); NEXT();
                // Two Bools are combined in place with the tag kept; any other pair goes to opAnd.
                // Or works the same way.
                L_And: {
                    Value &a = sp[-2], &b = sp[-1];
                    if (a.tag == Tag::Bool && b.tag == Tag::Bool) a.raw = a.b && b.b;
                    else a = opAnd(a, b);
                    (--sp)->drop();
                    NEXT();
                }
                L_Or: {
                    Value &a = sp[-2], &b = sp[-1];
                    if (a.tag == Tag::Bool && b.tag == Tag::Bool) a.raw = a.b || b.b;
                    else a = opOr(a, b);
                    (--sp)->drop();
                    NEXT();
                }
                L_Xor: { Value b = POP(); sp[-1] = opXor(sp[-1], b); NEXT(); }
                L_Eqv: { Value b = POP(); sp[-1] = opEqv(sp[-1], b); NEXT(); }
                L_Imp: { Value b = POP(); sp[-1] = opImp(sp[-1], b); NEXT(); }
                // When the target's string is unshared (rc 1), the text is appended in place, so s
                // = s & x in a loop does not copy s each time. A combined length over 1 << 28
                // raises error 14. Null, objects and shared strings take the general opConcat.
                L_ConcatLoc: L_ConcatGlb: {
                    Value v = POP();
                    Value *d = I.op == Op::ConcatLoc ? &L[I.a].derefMut() : varPtr(f, packVar(VGlb, I.a));
                    const Value &rv = v.deref();
                    if (d->tag == Tag::Str && d->s->rc == 1 && rv.tag != Tag::Null && rv.tag != Tag::Obj) {
                        if (rv.tag == Tag::Str && d->s->s.size() + rv.s->s.size() > (1 << 28)) throwError(14);
                        if (rv.tag == Tag::Str) d->s->s += rv.s->s;
                        else d->s->s += toStr(rv);
                    } else {
                        Value r = opConcat(*d, rv);
                        *d = std::move(r);
                    }
                    NEXT();
                }
                // A backward jump calls checkStop, so any loop can be interrupted.
                L_Jmp:
                    if (code + I.a < next) checkStop();
                    next = code + I.a;
                    NEXT();
                L_JmpF: {
                    Value c = POP();
                    if (!condition(c)) {
                        if (code + I.a < next) checkStop();
                        next = code + I.a;
                    }
                    NEXT();
                }
                L_JmpT: {
                    Value c = POP();
                    if (condition(c)) {
                        if (code + I.a < next) checkStop();
                        next = code + I.a;
                    }
                    NEXT();
                }
                // The stack holds start, end and step, with step on top. Each is read through
                // references; an object becomes its default value, Null is an error, and a string
                // or Empty becomes a Double. The loop variable gets start, and hidden locals b and
                // b+1 keep end and step. Example: For i = 5 To 1 has step 1 and start > end, so it
                // jumps straight to d.
                L_ForInit: {
                    Value step = POP(), end = POP(), start = POP();
                    for (Value *v : {&start, &end, &step}) {
                        *v = Value(v->deref());
                        if (v->tag == Tag::Obj) *v = defaultValue(*v);
                        if (v->tag == Tag::Null) throwError(E_InvalidNull);
                        if (v->tag == Tag::Str || v->tag == Tag::Empty) *v = Value::dbl(toDouble(*v));
                        if (!v->isNumeric()) throwError(E_TypeMismatch);
                    }
                    Value *var = varPtr(f, I.a);
                    *var = start;
                    double s = toDouble(step);
                    int c = compareValues(start, end);
                    L[I.b] = std::move(end);
                    L[I.b + 1] = std::move(step);
                    if ((s >= 0 && c > 0) || (s < 0 && c < 0)) next = code + I.d;
                    NEXT();
                }
                L_ForStep: {
                    // A local counter, whose kind is in the top bits of a, is reached directly
                    // without varPtr.
                    Value *var = I.a >> 28 == VLoc ? &L[varIndex(I.a)].derefMut() : varPtr(f, I.a);
                    const Value &end = L[I.b], &step = L[I.b + 1];
                    if (step.tag == Tag::Empty) NEXT(); // its For line failed: leave the loop
                    bool more;
                    // Example: Integer i at 32767 with step 1 and an Integer end gives 32768, so i
                    // becomes Long. From then on the mixed branch below handles it, since the end
                    // is still Integer. more continues while the counter is at most the end for a
                    // non-negative step, and at least the end for a negative one.
                    if (var->tag == Tag::Long && step.tag == Tag::Int && end.tag == Tag::Long) {
                        // the common counting loop past 32767
                        int64_t n = int64_t(var->l) + step.i;
                        if (n >= INT32_MIN && n <= INT32_MAX) var->raw = int32_t(n);
                        else { var->tag = Tag::Double; var->d = double(n); }
                        more = step.i >= 0 ? n <= end.l : n >= end.l;
                    } else if (var->tag == Tag::Int && step.tag == Tag::Int && end.tag == Tag::Int) {
                        int32_t n = int32_t(var->i) + step.i;
                        if (n > 32767 || n < -32768) { var->tag = Tag::Long; var->raw = n; }
                        else var->raw = int16_t(n);
                        more = step.i >= 0 ? n <= end.i : n >= end.i;
                    } else if ((var->tag == Tag::Long || var->tag == Tag::Int) && (step.tag == Tag::Int || step.tag == Tag::Long)
                               && (end.tag == Tag::Int || end.tag == Tag::Long)) {
                        int64_t n = int64_t(var->tag == Tag::Int ? var->i : var->l) + (step.tag == Tag::Int ? step.i : step.l);
                        int64_t e = end.tag == Tag::Int ? end.i : end.l;
                        bool small = var->tag == Tag::Int && step.tag == Tag::Int;
                        if (small && n >= -32768 && n <= 32767) var->raw = int16_t(n);
                        else if (n >= INT32_MIN && n <= INT32_MAX) { var->tag = Tag::Long; var->raw = int32_t(n); }
                        else { var->tag = Tag::Double; var->d = double(n); }
                        more = (step.tag == Tag::Int ? step.i : step.l) >= 0 ? n <= e : n >= e;
                    } else {
                        // Other numeric mixes go through opAdd and compareValues; an object,
                        // string or Null counter is a type mismatch.
                        if (var->tag == Tag::Obj || var->tag == Tag::Str || var->tag == Tag::Null) throwError(E_TypeMismatch);
                        Value n = opAdd(*var, step);
                        *var = n;
                        int c = compareValues(n, end);
                        more = toDouble(step) >= 0 ? c <= 0 : c >= 0;
                    }
                    // Continuing jumps back to d and calls checkStop, so a long For loop can be
                    // stopped.
                    if (more) {
                        checkStop();
                        next = code + I.d;
                    }
                    NEXT();
                }
                // An array is shared as it is. An object's items are collected into a new array
                // before the first step, so changes to the collection during the loop are not
                // seen. Slot a holds the array and a+1 the position, starting at Long 0.
                L_ForEachInit: {
                    Value c = POP();
                    const Value &cv = c.deref();
                    if (cv.tag == Tag::Arr) L[I.a] = cv;
                    else if (cv.tag == Tag::Obj) {
                        if (!cv.o) throwError(E_ObjNotSet);
                        std::vector<Value> items;
                        Value keep = cv;
                        if (!keep.o->enumerate(*this, items)) throwError(E_NotCollection);
                        L[I.a] = makeArray(std::move(items));
                    } else throwError(E_NotCollection);
                    L[I.a + 1] = Value::lng(0);
                    NEXT();
                }
                L_ForEachStep: {
                    // a loop whose start failed under On Error Resume Next ends at once
                    if (L[I.b].tag != Tag::Arr) { next = code + I.d; NEXT(); }
                    ArrayData *a = L[I.b].a;
                    int32_t &i = L[I.b + 1].l;
                    // Items are taken in flat order; when the position reaches the element count,
                    // the loop ends by jumping to d.
                    if (size_t(i) >= a->v.size()) { next = code + I.d; NEXT(); }
                    Value item = a->v[size_t(i)];
                    ++i;
                    *varPtr(f, I.a) = std::move(item);
                    NEXT();
                }
                // With c set the value comes from the stack; otherwise it is slot 0, the
                // function's own return variable. Temporaries above base are dropped before
                // returning.
                L_Ret: {
                    Value r = I.c ? POP() : std::move(L[0]);
                    while (sp > base) (--sp)->drop();
                    return r;
                }
                // Both On Error forms clear Err and set whether this frame resumes after errors.
                L_OnErrResume: f.resumeNext = true; errObj->clear(); NEXT();
                L_OnErrGoto0: f.resumeNext = false; errObj->clear(); NEXT();
                // The name is compared in lower case. A script class is found by findClass; an
                // unknown name raises E_Undefined under Option Explicit and E_ClassNotDefined
                // otherwise.
                L_New: {
                    QString name = p->consts[size_t(I.a)].strRef();
                    // the built-in class comes first, even over a script's own Class RegExp
                    if (name == QLatin1String("regexp")) { PUSH(Value::object(newRegExp())); NEXT(); }
                    if (ClassDef *c = findClass(name)) { PUSH(newInstance(c)); NEXT(); }
                    if (p->explicitVars) throwError(E_Undefined, spellings.value(name, name));
                    throwError(E_ClassNotDefined, name);
                }
                // ReDim Preserve needs an array, Empty or Null; plain ReDim replaces whatever the
                // variable held.
                L_ReDim: L_ReDimPreserve: {
                    Value *bounds = sp - I.b;
                    Value *target = varPtr(f, I.a);
                    if (target->tag != Tag::Arr && target->tag != Tag::Empty && I.op == Op::ReDimPreserve && !target->isNull())
                        throwError(E_TypeMismatch);
                    redim(*target, bounds, I.b, I.op == Op::ReDimPreserve);
                    while (sp > bounds) (--sp)->drop();
                    NEXT();
                }
                // The array is built in a fresh Value and then stored. It is marked fixed only
                // when bounds were given, so Dim a() stays resizable by a later ReDim.
                L_DimArray: {
                    Value *bounds = sp - I.b;
                    Value *target = varPtr(f, I.a);
                    Value fresh;
                    redim(fresh, bounds, I.b, false);
                    fresh.a->fixed = I.b > 0;
                    *target = std::move(fresh);
                    while (sp > bounds) (--sp)->drop();
                    NEXT();
                }
                // A fixed array keeps its dimensions and has every element emptied; a dynamic one
                // is replaced by an ArrayData with no dimensions, which ReDim Preserve treats as
                // having nothing to keep.
                L_Erase: {
                    Value *target = varPtr(f, I.a);
                    if (target->tag != Tag::Arr) throwError(E_TypeMismatch);
                    if (target->a->locks > 0) throwError(E_ArrayLocked);
                    if (target->a->fixed) {
                        for (Value &v : target->a->v) v = Value();
                    } else {
                        *target = Value::array(new ArrayData);
                    }
                    NEXT();
                }
                // From now on the global is a constant, so storeGlobal and varPtr raise
                // E_IllegalAssign for any assignment to it.
                L_StConstGlb: {
                    Global &g = (*gptr[size_t(I.a)]);
                    g.v = POP();
                    g.kind = Global::Const;
                    NEXT();
                }
                // c of 255 makes the statement fail with a wrong argument count. Execute and
                // ExecuteGlobal need a string; Eval converts any value with toStr.
                L_Execute: L_ExecuteGlobal: L_Eval: {
                    if (I.c == 255) throwError(E_WrongArgs);
                    Value src = POP();
                    if (I.op != Op::Eval && !src.deref().isStr()) throwError(E_TypeMismatch); // Execute 42
                    int mode = I.op == Op::Execute ? 0 : (I.op == Op::ExecuteGlobal ? 1 : 2);
                    Value r;
                    try {
                        r = execInScope(toStr(src), mode, &f);
                    } catch (VbsError &e) {
                        // a syntax error in the text is a run-time error of this statement; for
                        // Eval every malformed expression is a plain syntax error
                        if (e.compile) {
                            // A compile error of the text loses its position and becomes a
                            // run-time error of this statement. Under Eval every such error except
                            // E_OutOfStack is reported as error 1002.
                            e.compile = false;
                            e.line = 0;
                            e.column = 0;
                            if (mode == 2 && e.number != E_OutOfStack) {
                                e.number = 1002;
                                e.description = errorText(1002);
                            }
                        }
                        throw;
                    }
                    PUSH(std::move(r));
                    NEXT();
                }
                // The M variants give a global object's member precedence over the local slot: if
                // memberOf finds a member for global b, it is read by property get. RefLocM jumps
                // here in that case, so the member is passed by value.
                L_LdLocM: case_ldlocm: {
                    int id;
                    if (Object *o = memberOf((*gptr[size_t(I.b)]), id)) {
                        Value keep = Value::object(o);
                        Value r = o->invoke(*this, id, Object::Get, nullptr, 0);
                        if (aborted) abortRun();
                        PUSH(std::move(r));
                        NEXT();
                    }
                    const Value &v = L[I.a];
                    if (v.tag >= Tag::RefElem) PUSH(v.deref());
                    else PUSH(v);
                    NEXT();
                }
                L_RefLocM: {
                    int id;
                    if (memberOf((*gptr[size_t(I.b)]), id)) goto case_ldlocm;
                    Value &v = L[I.a];
                    if (v.tag >= Tag::RefElem) PUSH(v);
                    else PUSH(Value::ref(&v));
                    NEXT();
                }
                // A global object's member receives the value with Let or Set, unconverted.
                // Otherwise the local is assigned like StLoc or SetLoc, through any reference it
                // holds.
                L_StLocM: L_SetLocM: {
                    Value v = POP();
                    bool set = I.op == Op::SetLocM;
                    int id;
                    if (Object *o = memberOf((*gptr[size_t(I.b)]), id)) {
                        Value keep = Value::object(o);
                        o->invoke(*this, id, set ? Object::Set : Object::Let, &v, 1);
                        if (aborted) abortRun();
                        NEXT();
                    }
                    if (set) setValue(v); else letValue(v);
                    Value &d = L[I.a];
                    if (d.tag >= Tag::RefElem) d.derefMut() = std::move(v);
                    else d = std::move(v);
                    NEXT();
                }
                // Raises the error number in a.
                L_Fail: throwError(I.a);
                // When fastBinary declines it has changed nothing, so the general handler runs on
                // the same operands.
                L_FAdd0: if (fastBinary<0, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FAdd1: if (fastBinary<0, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FAdd2: if (fastBinary<0, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FAdd3: if (fastBinary<0, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FSub0: if (fastBinary<1, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FSub1: if (fastBinary<1, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FSub2: if (fastBinary<1, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FSub3: if (fastBinary<1, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FMul0: if (fastBinary<2, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FMul1: if (fastBinary<2, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FMul2: if (fastBinary<2, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FMul3: if (fastBinary<2, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Add;
                L_FMod0: if (fastBinary<3, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Mod;
                L_FMod1: if (fastBinary<3, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Mod;
                L_FMod2: if (fastBinary<3, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Mod;
                L_FMod3: if (fastBinary<3, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Mod;
                L_FEq0: if (fastBinary<4, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FEq1: if (fastBinary<4, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FEq2: if (fastBinary<4, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FEq3: if (fastBinary<4, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FNe0: if (fastBinary<5, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FNe1: if (fastBinary<5, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FNe2: if (fastBinary<5, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FNe3: if (fastBinary<5, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLt0: if (fastBinary<6, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLt1: if (fastBinary<6, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLt2: if (fastBinary<6, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLt3: if (fastBinary<6, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLe0: if (fastBinary<7, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLe1: if (fastBinary<7, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLe2: if (fastBinary<7, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FLe3: if (fastBinary<7, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGt0: if (fastBinary<8, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGt1: if (fastBinary<8, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGt2: if (fastBinary<8, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGt3: if (fastBinary<8, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGe0: if (fastBinary<9, 0>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGe1: if (fastBinary<9, 1>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGe2: if (fastBinary<9, 2>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                L_FGe3: if (fastBinary<9, 3>(sp, L, I, next, code, *this)) NEXT(); goto L_Eq;
                // Copies local b into local a under the Let rules, writing through a reference in
                // the destination. When neither side holds counted data the bits are copied, with
                // nothing to release.
                L_MovLoc: {
                    const Value &src = L[I.b].deref();
                    Value &slot = L[I.a];
                    Value &dst = slot.tag >= Tag::RefElem ? slot.derefMut() : slot;
                    if (src.tag < Tag::Str && dst.tag < Tag::Str) {
                        dst.tag = src.tag;
                        dst.aux = src.aux;
                        dst.raw = src.raw;
                    } else {
                        Value v = src;
                        letValue(v);
                        dst = std::move(v);
                    }
                    NEXT();
                }
                // Compares the case value on top with the value below it and leaves a Bool in its
                // place; values that cannot be compared give false.
                L_CaseEq: {
                    Value b = POP();
                    int c = compareValues(sp[-1], b);
                    sp[-1] = Value::boolean(c == 0);
                    NEXT();
                }
                // a holds the comparison token of a Case Is clause; c == 2 gives false whatever
                // the operator.
                L_CaseCmp: {
                    Value b = POP();
                    int c = compareValues(sp[-1], b);
                    bool r = false;
                    if (c != 2) {
                        switch (Tok(I.a)) {
                        case Tok::Eq: r = c == 0; break;
                        case Tok::Ne: r = c != 0; break;
                        case Tok::Lt: r = c < 0; break;
                        case Tok::Le: r = c <= 0; break;
                        case Tok::Gt: r = c > 0; break;
                        default: r = c >= 0; break;
                        }
                    }
                    sp[-1] = Value::boolean(r);
                    NEXT();
                }
            }
#undef I
#undef NEXT
#undef DISPATCH
        } catch (VbsError &e) {
            // the statement holding the failed instruction, and the one after it
            const int at = int(next - code) - 1;
            // at is the failing instruction, next - 1. upper_bound finds the first line entry
            // starting after it, and the entry before that is the failing statement. Example:
            // statements at pc 0, 5 and 9 with at = 7 give the entry at 9, so the statement is the
            // one at 5.
            auto it = std::upper_bound(p->lines.begin(), p->lines.end(), at,
                                       [](int x, const Proc::Line &l) { return x < l.pc; });
            // A position already set, such as one from a nested call, is kept, so the innermost
            // location is reported.
            if (e.line == 0 && !e.compile && it != p->lines.begin()) {
                e.line = (it - 1)->line;
                e.column = (it - 1)->col;
            }
            while (sp > base) (--sp)->drop();
            // Temporaries are dropped first. An abort, or a frame without On Error Resume Next,
            // rethrows and leaves the locals to the caller's cleanup.
            if (e.abort || !f.resumeNext) throw;
            setErr(e);
            // Execution resumes at the statement's own resume pc when it has one, else at the next
            // statement, or at the last instruction when no statement follows.
            if (it != p->lines.begin() && (it - 1)->resume >= 0) next = code + (it - 1)->resume;
            else next = code + (it != p->lines.end() ? it->pc : int(p->code.size()) - 1);
        }
    }
}

} // namespace vbs
