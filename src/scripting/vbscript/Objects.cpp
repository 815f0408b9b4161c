/*
 * Implements the objects the interpreter offers natively: the Err object, instances of script
 * classes, the script seen as an object through Me, Debug, and references to procedures. Each
 * object turns a lower-case member name into an id with dispId, where an empty name gives 0, the
 * default member, and -1 means unknown. invoke then dispatches on that id and on the Let and Set
 * bits of kind, which mark assignment as opposed to a read or a call. Wherever a member runs
 * script code, it goes through Interp::call.
 */
#include "Objects.h"

namespace vbs {

int NativeObject::dispId(const QString &lname)
{
    if (lname.isEmpty()) return 0;
    return members().value(lname, -1);
}

// The result is one-dimensional; judging by the class-field arrays below, the second number in
// dims is the element count, so three items give {0,3}.
Value makeArray(std::vector<Value> items)
{
    auto *a = new ArrayData;
    a->dims.push_back({0, int32_t(items.size())});
    a->v = std::move(items);
    return Value::array(a);
}

// ---- Err -------------------------------------------------------------------------------------

const QHash<QString, int> &ErrObject::members() const
{
    // Ids start at 1; invoke treats id 0, the default member, as Number.
    static const QHash<QString, int> m = {{"number", 1}, {"description", 2}, {"source", 3}, {"helpfile", 4},
                                          {"helpcontext", 5}, {"raise", 6}, {"clear", 7}};
    return m;
}

Value ErrObject::invoke(Interp &, int id, int kind, Value *args, int argc)
{
    // The default member is Number, so a bare Err reads the number and "Err = 5" sets it.
    if (id == 0) id = 1;
    // An assignment takes exactly one value; Raise and Clear cannot be assigned.
    if (kind & (Let | Set)) {
        if (argc != 1) throwError(E_WrongArgs);
        const Value &v = args[0].deref();
        switch (id) {
        case 1: number = toLong(v); return Value();
        case 2: description = toStr(v); return Value();
        case 3: source = toStr(v); return Value();
        case 4: helpFile = toStr(v); return Value();
        case 5: helpContext = toLong(v); return Value();
        default: throwError(E_WrongArgs);
        }
    }
    switch (id) {
    // Number, Description and Source reject arguments, while HelpFile and HelpContext ignore them.
    case 1: if (argc) throwError(E_WrongArgs); return Value::lng(number);
    case 2: if (argc) throwError(E_WrongArgs); return Value::str(description);
    case 3: if (argc) throwError(E_WrongArgs); return Value::str(source);
    case 4: return Value::str(helpFile);
    case 5: return Value::lng(helpContext);
    // Raise(number, source, description, helpfile, helpcontext) needs at least the number, and
    // raising 0 is an invalid call.
    case 6: {
        if (argc < 1 || argc > 5) throwError(E_WrongArgs);
        VbsError e;
        e.number = toLong(args[0]);
        if (e.number == 0) throwError(E_InvalidCall);
        // system error codes name the language's own errors
        switch (unsigned(e.number)) {
        case 0x8007000Eu: e.number = E_OutOfMemory; break;
        case 0x80070057u: e.number = E_InvalidCall; break;
        case 0x80070005u: e.number = E_PermissionDenied; break;
        case 0x80004001u: e.number = 445; break;
        case 0x80020005u: e.number = E_TypeMismatch; break;
        case 0x8002000Au: e.number = E_Overflow; break;
        case 0x8002000Bu: e.number = E_Subscript; break;
        case 0x80020006u: e.number = E_NoMember; break;
        case 0x8002000Eu: e.number = E_WrongArgs; break;
        default: break;
        }
        if (e.number > 0xFFFF) e.number = E_InvalidCall; // not an error number at all
        // numbers like &H800A0005 name the same error as 5
        int plain = (unsigned(e.number) & 0xFFFF0000u) == 0x800A0000u ? e.number & 0xFFFF : e.number;
        // omitted parts keep what Err still holds from before
        if (argc > 1 && !args[1].deref().isEmpty()) e.source = toStr(args[1]);
        else e.source = source.isEmpty() ? QStringLiteral("Microsoft VBScript runtime error") : source;
        if (argc > 2 && !args[2].deref().isEmpty()) e.description = toStr(args[2]);
        else e.description = description.isEmpty() ? errorText(plain) : description;
        // HelpFile and HelpContext are stored on Err itself before the throw, not carried in the
        // thrown error.
        if (argc > 3) helpFile = toStr(args[3]);
        if (argc > 4) helpContext = toLong(args[4]);
        throw e;
    }
    case 7: clear(); return Value();
    default: throwError(E_NoMember);
    }
}

// ---- class instances -----------------------------------------------------------------------------

ClassInstance::ClassInstance(ClassDef *c, Interp *i) : cls(c), interp(i)
{
    // Fields that are not arrays keep the default Value.
    fields.resize(c->fields.size());
    for (size_t k = 0; k < c->fields.size(); ++k) {
        const ClassDef::Field &f = c->fields[k];
        // Each declared bound ub gives ub+1 elements: "Dim a(2,3)" makes dims {0,3},{0,4} with 12
        // elements, fixed in size. "Dim a()" makes an empty dynamic array.
        if (!f.isArray) continue;
        auto *a = new ArrayData;
        int64_t total = 1;
        for (int32_t ub : f.dims) {
            a->dims.push_back({0, ub + 1});
            total *= ub + 1;
        }
        a->fixed = !f.dims.empty();
        a->v.resize(size_t(f.dims.empty() ? 0 : total));
        fields[k] = Value::array(a);
    }
}

// Ids 1..nf name fields and later ids name members; with nf = 2, id 3 is members[0]. Private
// entries answer -1, the same as unknown names.
int ClassInstance::dispId(const QString &lname)
{
    if (lname.isEmpty()) return 0;
    int id = cls->ids.value(lname, -1);
    if (id < 0) return -1;
    int nf = int(cls->fields.size());
    bool pub = id <= nf ? cls->fields[size_t(id - 1)].isPublic : cls->members[size_t(id - nf - 1)].isPublic;
    return pub ? id : -1;
}

Value ClassInstance::invoke(Interp &in, int id, int kind, Value *args, int argc)
{
    // Id 0 goes to the class's default member, and a class without one has no default.
    if (id == 0) {
        if (cls->defaultId < 0) throwError(E_NoMember);
        id = cls->defaultId;
    }
    return invokeMember(in, id, kind, args, argc);
}

Value ClassInstance::invokeMember(Interp &in, int id, int kind, Value *args, int argc)
{
    int nf = int(cls->fields.size());
    if (id <= 0) throwError(E_NoMember);
    if (id <= nf) {
        Value &fv = fields[size_t(id - 1)];
        if (kind & (Let | Set)) {
            // The value being assigned comes last; any arguments before it are array indices.
            Value v = args[argc - 1].deref();
            if (argc > 1) {
                Value *target = &fv;
                if (target->tag == Tag::Arr) {
                    if (kind & Set) { if (v.tag != Tag::Obj) throwError(E_ObjRequired); }
                    else if (v.tag == Tag::Obj) v = Interp::defaultValue(v);
                    int64_t i = target->a->flatIndex(args, argc - 1, in);
                    target->a->v[size_t(i)] = std::move(v);
                    return Value();
                }
                // Indexing a field that is not an array is a type mismatch.
                throwError(E_TypeMismatch);
            }
            if (kind & Set) { if (v.tag != Tag::Obj) throwError(E_ObjRequired); }
            else if (v.tag == Tag::Obj) v = Interp::defaultValue(v);
            else if (v.tag == Tag::Arr) { auto *c = new ArrayData(*v.a); c->rc = 1; c->locks = 0; c->fixed = false; v = Value::array(c); }
            fv = std::move(v);
            return Value();
        }
        if (argc == 0) return fv;
        if (fv.tag == Tag::Arr) return fv.a->v[size_t(fv.a->flatIndex(args, argc, in))];
        // An object field forwards the arguments to its default member; keep holds the object
        // alive during that call.
        if (fv.tag == Tag::Obj && fv.o) { Value keep = fv; return keep.o->invoke(in, 0, Get, args, argc); }
        throwError(E_NoMember); // o.p(0) on a plain field
    }
    ClassDef::Member &m = cls->members[size_t(id - nf - 1)];
    Value self = Value::object(this); // the instance outlives its own call
    // Methods can be called but never assigned.
    if (m.method) {
        if (kind & (Let | Set)) throwError(E_WrongArgs);
        return in.call(m.method, this, args, argc);
    }
    if (kind & Set) {
        // Set without a Property Set reports "object required" when a Property Let exists, and
        // wrong arguments otherwise; Let works the same way in reverse.
        if (!m.set) { if (m.let) throwError(E_ObjRequired); throwError(E_WrongArgs); }
        return in.call(m.set, this, args, argc);
    }
    if (kind & Let) {
        if (!m.let) throwError(m.set ? E_ObjRequired : E_WrongArgs);
        return in.call(m.let, this, args, argc);
    }
    if (!m.get) throwError(E_WrongArgs);
    return in.call(m.get, this, args, argc);
}

void ClassInstance::lastRelease()
{
    // Class_Terminate runs only when the interpreter is not aborting. rc is held at 1 during the
    // call so that references taken inside it do not free the object again, and errors from it are
    // dropped.
    if (cls->term && interp && !interp->aborted) {
        rc = 1;
        try {
            interp->call(cls->term, this, nullptr, 0);
        } catch (...) {
        }
        // When the terminator stored a new reference to the object, it survives.
        if (--rc > 0) return;
    }
    delete this;
}

// ---- the script as an object ------------------------------------------------------------------

int GlobalObject::dispId(const QString &lname)
{
    // every name gets a slot, so a procedure defined after the first call is still found
    if (lname.isEmpty() || !interp) return -1;
    // Slot indexes are shifted by one so that id 0 stays the default member.
    return interp->globalSlot(lname) + 1;
}

Value GlobalObject::invoke(Interp &in, int id, int kind, Value *args, int argc)
{
    // A slot that holds nothing yet is no member, and a member can only be reached while a frame
    // is running.
    if (id <= 0 || !interp || in.frame() == nullptr || in.global(id - 1).kind == Global::Undef) throwError(E_NoMember);
    return in.scriptMember(id - 1, kind, args, argc);
}

// ---- Debug ------------------------------------------------------------------------------------

const QHash<QString, int> &DebugObject::members() const
{
    static const QHash<QString, int> m = {{"write", 1}, {"writeline", 2}};
    return m;
}

Value DebugObject::invoke(Interp &in, int id, int kind, Value *args, int argc)
{
    // Debug members cannot be assigned, and ids below 1, including the default, are rejected.
    if ((kind & (Let | Set)) || id < 1) throwError(E_NoMember);
    QString text;
    // Arguments are joined with no separator and Null ones are skipped. Without a debugOutput hook
    // the text is discarded.
    for (int i = 0; i < argc; ++i) {
        const Value &v = args[i].deref();
        if (!v.isNull()) text += toStr(v);
    }
    if (id == 2) text += QLatin1Char('\n');
    if (in.hooks->debugOutput) in.hooks->debugOutput(text);
    return Value();
}

Value ProcRef::invoke(Interp &in, int id, int kind, Value *args, int argc)
{
    // A procedure reference has only its default call, which runs the procedure with no Me.
    if (id != 0 || (kind & (Let | Set))) throwError(E_NoMember);
    return in.call(proc, nullptr, args, argc);
}

} // namespace vbs
