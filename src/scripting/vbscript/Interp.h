#pragma once
#include "Bytecode.h"
#include "Errors.h"
#include "Lexer.h"

#include <QHash>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace vbs {

class ErrObject;
class ClassInstance;

using BuiltinFn = Value (*)(Interp &, Value *args, int argc);
struct Builtin {
    const char *name;
    BuiltinFn fn;
    int minArgs, maxArgs;
};
// Built-in functions by lower-case name; index is the id used by CallBuiltin.
const std::vector<Builtin> &builtins();
int findBuiltin(const QString &lname);
// Built-in constants (vbCrLf, vbTextCompare, ...), by lower-case name.
const QHash<QString, Value> &builtinConstants();

struct Frame {
    Proc *proc = nullptr;
    Value *locals = nullptr;
    ClassInstance *me = nullptr;
    Frame *parent = nullptr;
    bool resumeNext = false;
    // variables that Execute declared in this procedure (node-based: references stay valid)
    std::unique_ptr<std::map<QString, Value>> dyn;
    Value *dynVar(const QString &lname)
    {
        if (!dyn) return nullptr;
        auto it = dyn->find(lname);
        return it == dyn->end() ? nullptr : &it->second;
    }
};

// Host hooks for the dialogs and object creation the language offers.
struct Hooks {
    std::function<int(const QString &prompt, int buttons, const QString &title)> msgBox;
    std::function<QString(const QString &prompt, const QString &title, const QString &def, bool &cancelled)> inputBox;
    // Objects by ProgID beyond the built-in ones; null for unknown.
    std::function<Object *(const QString &progId)> createObject;
    // Called on the script's thread when the host asked for a turn (Engine::requestPoll), so it
    // can process its window events while a script loops.
    std::function<void()> poll;
    // Where Debug.Write and Debug.WriteLine go (WriteLine adds "\n"); nowhere when unset.
    std::function<void(const QString &text)> debugOutput;
};

// One loaded script: its globals, procedures, classes and the machine that runs them.
class Interp
{
public:
    Interp();
    ~Interp();

    // Compiles and runs global code. Throws VbsError.
    void addCode(const QString &src, int firstLine = 1);
    void addObject(const QString &name, Object *obj, bool membersGlobal);
    Value runProc(const QString &name, Value *args, int argc);
    Value eval(const QString &expr);
    bool hasProc(const QString &name) const;

    // Runs a procedure (also used by class instances and GetRef objects).
    Value call(Proc *p, ClassInstance *me, Value *args, int argc);
    // The value of an object used where a plain value is needed.
    static Value defaultValue(const Value &obj);
    static Interp *current(); // the interpreter running on this thread

    // global table
    int globalSlot(const QString &lname); // finds or creates (Undef)
    int findGlobal(const QString &lname) const { return globalIndex.value(lname, -1); }
    Global &global(int i) { return *gptr[size_t(i)]; }
    const Global &global(int i) const { return *gptr[size_t(i)]; }
    ClassDef *findClass(const QString &lname) const { return classes.value(lname, nullptr); }
    void registerClass(ClassDef *c);
    Proc *newProc();
    ClassDef *newClass();

    // Me outside classes: the script as an object, and its globals read, called or assigned as
    // that object's members.
    Value scriptObject();
    Value scriptMember(int g, int kind, Value *args, int argc);
    Value debugObject() const { return debugHolder; }

    Value createObject(const QString &progId);
    Value newInstance(ClassDef *c);
    ErrObject &err() { return *errObj; }
    void setErr(const VbsError &e);
    Frame *frame() const { return cur; }
    // target(args...) as a value: an array element or the object's default member
    Value indexValue(const Value &target, Value *args, int argc);
    void storeIndexed(Value &target, Value *args, int argc, Value v, bool set);

    std::shared_ptr<std::atomic<bool>> stopFlag = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> pollFlag = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> hardStop = std::make_shared<std::atomic<bool>>(false);
    bool aborted = false; // reset while running: unwind
    Hooks ownHooks;
    Hooks *hooks = &ownHooks;
    std::vector<Value> globalMembers; // objects whose members are usable without their name
    int memberGen = 0;
    Object *memberOf(Global &g, int &id);
    uint32_t rndSeed = 0x50000;
    double lastRnd = 0;
    int maxDepth = 1800;
    int lcid = 1033; // SetLocale
    int depth = 0;

    [[noreturn]] void abortRun();
    void checkStop()
    {
        if (stopFlag->load(std::memory_order_relaxed) || aborted) stopOrPoll();
    }
    // The slow path of checkStop: a poll request runs the host's hook, a real stop unwinds.
    void stopOrPoll();

private:
    friend class Compiler;
    Value exec(Frame &f, int pc = 0);
    void runGlobalCode(Proc *p);
    Value execInScope(const QString &src, int mode, Frame *scope); // 0 Execute, 1 ExecuteGlobal, 2 Eval

    // helpers of the machine
    Value *varPtr(Frame &f, int32_t packed);
    Value loadGlobal(Frame &f, int g);
    void storeGlobal(Frame &f, int g, Value v, bool set);
    Value callGlobal(Frame &f, int g, Value *args, int argc);
    Value callMember(Frame &f, const Value &obj, int nameIdx, int kind, Value *args, int argc);
    Value meMember(Frame &f, int nameIdx, int kind, Value *args, int argc);
    bool globalMember(const QString &lname, int kind, Value *args, int argc, Value &out);
    void redim(Value &target, Value *bounds, int n, bool preserve);

    std::deque<Global> globals;   // stable addresses for ByRef references
    std::vector<Global *> gptr;   // the same, indexable in one step
    QHash<QString, int> globalIndex;
    // The first spelling of every name seen (names are kept in lower case), for messages.
    QHash<QString, QString> spellings;
    std::vector<Token> lex(const QString &src, int firstLine = 1);
    Value runFrame(Frame &f, Value *L);
    QHash<QString, ClassDef *> classes;
    std::vector<std::unique_ptr<Proc>> procs;
    std::vector<std::unique_ptr<ClassDef>> classDefs;
    std::unique_ptr<Value[]> stack;
    Value *sp = nullptr;
    Value *stackEnd = nullptr;
    Frame *cur = nullptr;
    ErrObject *errObj = nullptr;
    Value errHolder;
    Value debugHolder;
    Value scriptHolder; // made on first use of Me outside a class
};

} // namespace vbs
