// The flat interface: one shared engine object, built while the library is
// loaded and never torn down, and one V_ function per relation.
#include "EngineInternal.h"
#include "vapcore.h"

#include "VersionRecord.h"
#include "system/OleAuto.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Constructed by the run-time start-up before any export can be called; the
// object needs no clean-up. Nothing changes its members, so Mode stays 0.
HygrelClass sharedEngine;

// The library looks itself up under its own file name.
#ifdef _WIN32
constexpr const char* kLibraryFileName = "Vapcore.dll";
#else
constexpr const char* kLibraryFileName = "libvapcore.so.1";
#endif

using Relation1 = int (HygrelClass::*)(double&, double&);
using Relation2 = int (HygrelClass::*)(double&, double&, double&);

double evaluate(Relation1 relation, double a)
{
    double r = 0.0;
    return ((sharedEngine.*relation)(a, r) < 0) ? 0.0 : r;
}

double evaluate(Relation2 relation, double a, double b)
{
    double r = 0.0;
    return ((sharedEngine.*relation)(a, b, r) < 0) ? 0.0 : r;
}

// The quantities a relation's inputs and result are, by their symbols.
#define VAPCORE_QUANTITY(symbol, meaning, unit) constexpr VapcoreQuantity kQuantity##symbol{#symbol, meaning, unit};
#include "VapcoreMethods.def"
constexpr VapcoreQuantity kNoQuantity{nullptr, nullptr, nullptr};

// The relations with a flat function, in the order of their ordinals.
struct FlatRelation {
    int ordinal;
    Relation1 relation1;
    Relation2 relation2;
    VapcoreRelationInfo info;
};

constexpr FlatRelation kFlatRelations[] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    {ordinal, &HygrelClass::method, nullptr, {#flat, 1, {kQuantity##input, kNoQuantity}, kQuantity##result, limits}},
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    {ordinal, nullptr, &HygrelClass::method,                                   \
     {#flat, 2, {kQuantity##input1, kQuantity##input2}, kQuantity##result, limits}},
#include "VapcoreMethods.def"
};

constexpr bool ordinalsRunFromOne()
{
    int expected = 1;
    for (const FlatRelation& relation : kFlatRelations)
        if (relation.ordinal != expected++)
            return false;
    return true;
}
static_assert(ordinalsRunFromOne(), "the flat functions of the method table are listed in the order of their ordinals");

constexpr int kFlatRelationCount = static_cast<int>(sizeof kFlatRelations / sizeof kFlatRelations[0]);

const FlatRelation* flatRelation(int ordinal)
{
    return ordinal >= 1 && ordinal <= kFlatRelationCount ? &kFlatRelations[ordinal - 1] : nullptr;
}

} // namespace

extern "C" {

// One V_ function per relation of the method table that has one, named and
// with its arguments as there. vapcore.h declares each of them written out,
// with its units: a function it does not declare fails the check below, one
// it declares otherwise fails to compile here.
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    static_assert(sizeof(&::flat) != 0, "vapcore.h declares " #flat);
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    static_assert(sizeof(&::flat) != 0, "vapcore.h declares " #flat);
#include "VapcoreMethods.def"

#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) \
    double VAPCORE_CALL flat(double input) { return evaluate(&HygrelClass::method, input); }
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) \
    double VAPCORE_CALL flat(double input1, double input2) { return evaluate(&HygrelClass::method, input1, input2); }
#include "VapcoreMethods.def"

int vapcore_relation(int ordinal, double input1, double input2, double* result)
{
    const FlatRelation* relation = flatRelation(ordinal);
    if (relation == nullptr)
        return VAPCORE_BAD_PAIR;
    if (result == nullptr)
        return VAPCORE_BAD_VALUE;
    double r = 0.0;
    const int code = relation->relation1 ? (sharedEngine.*relation->relation1)(input1, r)
                                         : (sharedEngine.*relation->relation2)(input1, input2, r);
    *result = code < 0 ? 0.0 : r; // as the V_ function answers
    return code;
}

int vapcore_relation_info(int ordinal, VapcoreRelationInfo* info)
{
    const FlatRelation* relation = flatRelation(ordinal);
    if (relation == nullptr)
        return VAPCORE_BAD_PAIR;
    if (info == nullptr)
        return VAPCORE_BAD_VALUE;
    *info = relation->info;
    return VAPCORE_OK;
}

BSTR VAPCORE_CALL V_Ver(void)
{
    VersionRecord record;
    if (!ReadVersionRecord(record, kLibraryFileName))
        return nullptr;
    const auto length = static_cast<unsigned int>(std::strlen(record.FileVersion));
    return SysAllocStringByteLen(record.FileVersion, length);
}

#ifdef _WIN32
// The DLL's entry hook: the run-time has built the shared engine before it
// calls this, and nothing is torn down at unload.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
#endif

} // extern "C"

// The text lives in a buffer of the calling thread, made at its first call:
// it stays valid until the same thread calls Verinfo again, or ends. Each
// thread keeps only a pointer, so the library's thread-local block stays a
// few bytes and fits the room the loader keeps for libraries opened while a
// program runs (the fault guard's per-thread state sits in that block).
const char* HygrelClass::Verinfo()
{
    thread_local std::unique_ptr<VersionRecord> record;
    if (!record) {
        record.reset(new (std::nothrow) VersionRecord());
        if (!record)
            return nullptr;
    }
    if (!ReadVersionRecord(*record, kLibraryFileName))
        return nullptr;
    return record->FileVersion;
}
