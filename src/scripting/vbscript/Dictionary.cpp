/*
 * Implements the script's Dictionary as a native object. invoke dispatches on the member id from
 * members(), and every lookup first turns the key into a Probe (kind, comparable value, hash) and
 * then calls find on the slot table. Entries live in insertion order in entries, which Keys, Items
 * and enumeration walk, while table only maps hashes to entry indexes. Removal leaves a marked
 * hole in entries and a deleted mark in table, so live counts entries still present and used
 * counts occupied slots. insert rebuilds the table as it nears half full, and Remove compacts once
 * most entries are holes.
 */
#include "Objects.h"

#include <QHash>
#include <cmath>
#include <cstring>

// Scripting.Dictionary: insertion-ordered keys, binary or text comparison of string keys.
namespace vbs {

namespace {

inline uint64_t mix64(uint64_t x)
{
    // Each xor-shift feeds high bits down and each multiply spreads them back up, so every input
    // bit reaches the low bits that home and the slot tag use.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// What a key is compared as: kind 0 Empty, 1 number, 2 string, 3 object, 4 Null.
struct Probe {
    // kind picks the branch of same; num, str and ptr hold the one field that branch compares.
    int kind = 0;
    double num = 0;
    // Points into the caller's Value, so a Probe must not outlive the key it was built from.
    const QString *str = nullptr;
    const void *ptr = nullptr;
    uint64_t hash = 0;
};

// The numeric value of a stored key; false when it is not a number.
inline bool keyNumber(const Value &v, double &out)
{
    switch (v.tag) {
    case Tag::Int: out = v.i; return true;
    case Tag::Long: out = v.l; return true;
    case Tag::Double: out = v.d; return true;
    case Tag::Bool: case Tag::Byte: case Tag::Single: case Tag::Cur: case Tag::Date: out = toDouble(v); return true;
    default: return false;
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
        // Id 0 is the default member and is mapped to Item, so dict(k) reads or writes Item.
        if (id == 0) id = 3;
        bool put = kind & (Let | Set);
        if (put && id != 3 && id != 4 && id != 10) throwError(E_WrongArgs); // only Item, Key and CompareMode take values
        auto need = [&](int n) { if (argc != n) throwError(E_WrongArgs); };
        switch (id) {
        case 1: {
            need(2);
            const Value &key = args[0].deref();
            Probe k = probe(key);
            size_t slot;
            // find fills slot with where the key would go even on a miss, and insert uses it
            // directly; a hit means Add of a duplicate key fails.
            if (find(k, slot) >= 0) throwError(E_KeyExists);
            insert(k, slot, key, args[1].deref());
            return Value();
        }
        case 2: { need(1); size_t slot; return Value::boolean(find(probe(args[0].deref()), slot) >= 0); }
        case 3: {
            need(put ? 2 : 1);
            const Value &key = args[0].deref();
            Probe k = probe(key);
            size_t slot;
            int e = find(k, slot);
            if (put) {
                Value v = args[1].deref();
                // Assigning to a missing key appends it to the order, as Add does.
                if (e < 0) insert(k, slot, key, v);
                else entries[size_t(e)].item = std::move(v);
                return Value();
            }
            if (e < 0) {
                // reading a missing key adds it
                insert(k, slot, key, Value());
                return Value();
            }
            return entries[size_t(e)].item;
        }
        case 4: {
            if (!put) throwError(E_NoMember);
            need(2);
            // Key assignment renames an entry in place: it keeps its position in insertion order
            // and its item, and only its table slot moves.
            const Value &newKey = args[1].deref();
            size_t oldSlot, newSlot;
            int e = find(probe(args[0].deref()), oldSlot);
            if (e < 0) throwError(E_NotFound);
            Probe nk = probe(newKey);
            // Both keys are checked before anything changes, so a failing rename leaves the
            // dictionary as it was.
            if (find(nk, newSlot) >= 0) throwError(E_KeyExists);
            // Marking the old slot deleted before the second find lets the new key reuse it; the
            // mark is already counted in used.
            table[oldSlot].index = kDeleted;
            Entry &en = entries[size_t(e)];
            en.key = newKey;
            en.hash = nk.hash;
            find(nk, newSlot); // the freed slot may be the new one
            // Only an empty slot raises used; a reused deleted mark was counted before.
            if (table[newSlot].index == kEmpty) ++used;
            table[newSlot] = {uint32_t(nk.hash), e};
            return Value();
        }
        case 5: case 6: {
            need(0);
            std::vector<Value> out;
            // live counts present entries; removed ones still sit in entries and alive skips them.
            out.reserve(size_t(live));
            for (const Entry &e : entries)
                if (alive(e)) out.push_back(id == 5 ? e.key : e.item);
            return makeArray(std::move(out));
        }
        case 7: {
            need(1);
            size_t slot;
            int i = find(probe(args[0].deref()), slot);
            if (i < 0) throwError(E_NotFound);
            Entry &e = entries[size_t(i)];
            e.key = Value();
            e.key.tag = Tag::Ref; // the mark of a removed entry; keys are never references
            e.key.r = nullptr;
            e.item = Value();
            // A deleted mark rather than kEmpty keeps later keys of the same probe chain
            // reachable, since find stops at the first empty slot.
            table[slot].index = kDeleted;
            --live;
            // Compaction starts only past 32 entries with fewer than half live: 40 entries with 19
            // live gives 38 < 40, so it runs.
            if (entries.size() > 32 && size_t(live) * 2 < entries.size()) compact();
            return Value();
        }
        // Clearing the table too sends the next insert down its first-use path, which allocates 16
        // slots.
        case 8: need(0); entries.clear(); table.clear(); live = 0; used = 0; return Value();
        case 9: need(0); return Value::lng(int32_t(live));
        case 10:
            if (put) {
                need(1);
                // CompareMode changes how string keys hash, so existing keys would sit in the
                // wrong slots; only an empty dictionary may switch.
                if (live > 0) throwError(E_InvalidCall);
                // Any nonzero number selects text comparison; reading back gives 1 or 0.
                textMode = toLong(args[0]) != 0;
                return Value();
            }
            return Value::lng(textMode ? 1 : 0);
        }
        throwError(E_NoMember);
    }

    // For Each yields keys in insertion order, skipping removed entries.
    bool enumerate(Interp &, std::vector<Value> &out) override
    {
        for (const Entry &e : entries)
            if (alive(e)) out.push_back(e.key);
        return true;
    }

private:
    // Entries in insertion order; table is an open-addressing index of them. Whole-number keys
    // hash to themselves, so keys counted up in steps land on neighbouring slots (as in Lua's
    // tables); the slot is the hash modulo an odd number, which spreads power-of-two strides.
    struct Entry {
        Value key, item;
        uint64_t hash;
    };
    struct Slot {
        uint32_t tag; // low bits of the hash: most mismatches end here without reading the entry
        int32_t index;
    };
    // Negative indexes are marks: kEmpty ends a probe, kDeleted does not.
    static constexpr int32_t kEmpty = -1, kDeleted = -2;
    static bool alive(const Entry &e) { return e.key.tag != Tag::Ref; }

    Probe probe(const Value &v)
    {
        Probe k;
        switch (v.tag) {
        // Empty and Null have no value to hash, so each gets a fixed hash; same still matches each
        // only against its own kind.
        case Tag::Empty: k.hash = 0x9e3779b97f4a7c15ULL; break;
        case Tag::Str:
            k.kind = 2;
            k.str = &v.strRef();
            // In text mode the case-folded string is hashed, so keys differing only in case share
            // a hash, matching the case-insensitive compare in same.
            k.hash = textMode ? ::qHash(v.strRef().toCaseFolded(), 0) : ::qHash(v.strRef(), 0);
            break;
        case Tag::Obj: k.kind = 3; k.ptr = v.o; k.hash = mix64(uint64_t(reinterpret_cast<uintptr_t>(v.o))); break;
        // Arrays cannot be keys; adding or looking one up fails with a type mismatch.
        case Tag::Arr: throwError(E_TypeMismatch);
        case Tag::Null: k.kind = 4; k.hash = 0x7f4a7c159e3779b9ULL; break;
        default: {
            k.kind = 1;
            keyNumber(v, k.num);
            double d = k.num;
            // Whole numbers in the int64 range hash to themselves, so 1, 2, 3 take neighbouring
            // slots; 2.5 or 1e300 go through mix64 of their bit pattern. The range check keeps the
            // int64 conversion defined.
            if (d >= -9.2e18 && d <= 9.2e18 && d == double(int64_t(d))) {
                k.hash = uint64_t(int64_t(d));
            } else {
                uint64_t x;
                memcpy(&x, &d, sizeof x);
                k.hash = mix64(x);
            }
            break;
        }
        }
        return k;
    }

    bool same(const Probe &k, const Value &key) const
    {
        switch (k.kind) {
        case 0: return key.tag == Tag::Empty;
        case 1: { double d; return keyNumber(key, d) && d == k.num; }
        case 2:
            return key.tag == Tag::Str
                   && (textMode ? key.strRef().compare(*k.str, Qt::CaseInsensitive) == 0 : key.strRef() == *k.str);
        case 3: return key.tag == Tag::Obj && key.o == k.ptr;
        default: return key.tag == Tag::Null;
        }
    }

    // modulus is odd and below the table size, so power-of-two strides still spread: with 16 slots
    // it is 15, and keys 0, 16, 32 get homes 0, 1, 2.
    size_t home(uint64_t hash) const { return size_t(hash % modulus); }

    // The entry holding k, or -1 with slot set to where k would go.
    int find(const Probe &k, size_t &slot) const
    {
        // Nothing is stored yet; slot 0 is only a placeholder, since insert rebuilds and looks up
        // again before using it.
        if (table.empty()) { slot = 0; return -1; }
        const size_t mask = table.size() - 1;
        // Linear probing from home; insert grows the table before more than half its slots are
        // used, which leaves empty slots to end the probe.
        size_t i = home(k.hash), firstFree = SIZE_MAX;
        const uint32_t tag = uint32_t(k.hash);
        for (;;) {
            const Slot &s = table[i];
            // On a miss the first deleted slot seen is preferred, so new keys refill holes instead
            // of lengthening the chain.
            if (s.index == kEmpty) { slot = firstFree != SIZE_MAX ? firstFree : i; return -1; }
            if (s.index == kDeleted) {
                if (firstFree == SIZE_MAX) firstFree = i;
            } else if (s.tag == tag) {
                const Entry &e = entries[size_t(s.index)];
                if (e.hash == k.hash && same(k, e.key)) { slot = i; return s.index; }
            }
            // The table size is a power of two (16, doubled as needed), so the mask wraps the
            // index.
            i = (i + 1) & mask;
        }
    }

    void insert(const Probe &k, size_t slot, const Value &key, const Value &item)
    {
        // Grows when one more slot would fill over half the table; used includes deleted marks, so
        // many removals also trigger a rebuild, which drops them.
        if (table.empty() || (used + 1) * 2 > table.size()) {
            size_t size = std::max<size_t>(16, table.size());
            while ((size_t(live) + 1) * 4 > size) size *= 2;
            rebuild(size);
            // Rebuilding moves every entry, so the caller's slot is stale and is looked up again.
            find(k, slot);
        }
        if (table[slot].index == kEmpty) ++used;
        // The slot takes the index the entry is about to get at the back of entries.
        table[slot] = {uint32_t(k.hash), int32_t(entries.size())};
        entries.push_back({key, item, k.hash});
        ++live;
    }

    void rebuild(size_t size)
    {
        table.assign(size, Slot{0, kEmpty});
        // size - 1 forced odd stays below size, so home always falls inside the table.
        modulus = (size - 1) | 1;
        used = 0;
        const size_t mask = size - 1;
        // Deleted marks are not carried over, so afterwards used equals live.
        for (size_t e = 0; e < entries.size(); ++e) {
            if (!alive(entries[e])) continue;
            size_t i = home(entries[e].hash);
            while (table[i].index != kEmpty) i = (i + 1) & mask;
            table[i] = {uint32_t(entries[e].hash), int32_t(e)};
            ++used;
        }
    }

    void compact()
    {
        // Moves live entries to the front in their order; indexes change, so the table is rebuilt
        // at the same size.
        std::vector<Entry> kept;
        kept.reserve(size_t(live));
        for (Entry &e : entries)
            if (alive(e)) kept.push_back(std::move(e));
        entries = std::move(kept);
        rebuild(table.size());
    }

    std::vector<Entry> entries;
    std::vector<Slot> table;
    // Stays 1 until the first rebuild; home is only reached once the table is nonempty.
    size_t modulus = 1;
    size_t used = 0; // slots not empty: entries and removal marks
    int live = 0;
    bool textMode = false;
};

} // namespace

Object *newDictionary() { return new Dictionary; }

} // namespace vbs
