#include "Objects.h"

#include <QHash>
#include <cmath>

// Scripting.Dictionary: insertion-ordered keys, binary or text comparison of string keys.
namespace vbs {

namespace {

struct Key {
    int kind = 0; // 0 empty, 1 number, 2 string, 3 object
    double num = 0;
    QString str;
    const void *ptr = nullptr;
    bool operator==(const Key &o) const
    {
        return kind == o.kind && (kind == 1 ? num == o.num : kind == 2 ? str == o.str : kind == 3 ? ptr == o.ptr : true);
    }
};

size_t qHash(const Key &k, size_t seed = 0)
{
    switch (k.kind) {
    case 1: return ::qHash(k.num, seed);
    case 2: return ::qHash(k.str, seed);
    case 3: return ::qHash(k.ptr, seed);
    default: return seed;
    }
}

class Dictionary : public NativeObject
{
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"add", 1}, {"exists", 2}, {"item", 3}, {"key", 4}, {"keys", 5},
                                              {"items", 6}, {"remove", 7}, {"removeall", 8}, {"count", 9},
                                              {"comparemode", 10}};
        return m;
    }

    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        if (id == 0) id = 3;
        bool put = kind & (Let | Set);
        if (put && id != 3 && id != 4 && id != 10) throwError(E_WrongArgs); // only Item, Key and CompareMode take values
        auto need = [&](int n) { if (argc != n) throwError(E_WrongArgs); };
        switch (id) {
        case 1: {
            need(2);
            Key k = keyOf(args[0]);
            if (index.contains(k)) throwError(E_KeyExists);
            insert(k, args[0].deref(), args[1].deref());
            return Value();
        }
        case 2: need(1); return Value::boolean(index.contains(keyOf(args[0])));
        case 3: {
            if (put) {
                need(2);
                Key k = keyOf(args[0]);
                auto it = index.find(k);
                Value v = args[1].deref();
                if (it == index.end()) insert(k, args[0].deref(), v);
                else entries[size_t(*it)].item = v;
                return Value();
            }
            need(1);
            Key k = keyOf(args[0]);
            auto it = index.find(k);
            if (it == index.end()) {
                insert(k, args[0].deref(), Value());
                return Value();
            }
            return entries[size_t(*it)].item;
        }
        case 4: {
            if (!put) throwError(E_NoMember);
            need(2);
            Key oldKey = keyOf(args[0]), newKey = keyOf(args[1]);
            auto it = index.find(oldKey);
            if (it == index.end()) throwError(E_NotFound);
            if (index.contains(newKey)) throwError(E_KeyExists);
            int pos = *it;
            index.erase(it);
            entries[size_t(pos)].key = args[1].deref();
            index.insert(newKey, pos);
            return Value();
        }
        case 5: case 6: {
            need(0);
            std::vector<Value> out;
            out.reserve(size_t(index.size()));
            for (const Entry &e : entries)
                if (e.alive) out.push_back(id == 5 ? e.key : e.item);
            return makeArray(std::move(out));
        }
        case 7: {
            need(1);
            auto it = index.find(keyOf(args[0]));
            if (it == index.end()) throwError(E_NotFound);
            Entry &e = entries[size_t(*it)];
            e.alive = false;
            e.key = Value();
            e.item = Value();
            index.erase(it);
            ++dead;
            if (dead > 32 && dead * 2 > int(entries.size())) compact();
            return Value();
        }
        case 8: need(0); entries.clear(); index.clear(); dead = 0; return Value();
        case 9: need(0); return Value::lng(int32_t(index.size()));
        case 10:
            if (put) {
                need(1);
                if (!index.isEmpty()) throwError(E_InvalidCall);
                textMode = toLong(args[0]) != 0;
                return Value();
            }
            return Value::lng(textMode ? 1 : 0);
        }
        throwError(E_NoMember);
    }

    bool enumerate(Interp &, std::vector<Value> &out) override
    {
        for (const Entry &e : entries)
            if (e.alive) out.push_back(e.key);
        return true;
    }

private:
    struct Entry {
        Value key, item;
        bool alive = true;
    };

    Key keyOf(const Value &x) const
    {
        const Value &v = x.deref();
        Key k;
        switch (v.tag) {
        case Tag::Empty: break;
        case Tag::Str: k.kind = 2; k.str = textMode ? v.strRef().toLower() : v.strRef(); break;
        case Tag::Obj: k.kind = 3; k.ptr = v.o; break;
        case Tag::Arr: throwError(E_TypeMismatch);
        case Tag::Null: k.kind = 4; break;
        default: k.kind = 1; k.num = toDouble(v); break;
        }
        return k;
    }

    void insert(const Key &k, const Value &key, const Value &item)
    {
        index.insert(k, int(entries.size()));
        entries.push_back({key, item, true});
    }

    void compact()
    {
        std::vector<Entry> kept;
        kept.reserve(size_t(index.size()));
        index.clear();
        for (Entry &e : entries)
            if (e.alive) {
                index.insert(keyOf(e.key), int(kept.size()));
                kept.push_back(std::move(e));
            }
        entries = std::move(kept);
        dead = 0;
    }

    std::vector<Entry> entries;
    QHash<Key, int> index;
    int dead = 0;
    bool textMode = false;
};

} // namespace

Object *newDictionary() { return new Dictionary; }

} // namespace vbs
