/* A C program of another maker that uses Vapcore.dll the way a spreadsheet
 * does: it loads the DLL with LoadLibraryA and calls each flat function
 * through a stdcall pointer, found by name and by ordinal.
 *
 *   dll_client <path of Vapcore.dll> <path of Vapcore.def>
 *
 * Run it from a folder that holds no Vapcore.dll. First a renamed copy of
 * the DLL, loaded by its path, must find no file named Vapcore.dll, so its
 * V_Ver gives null. Then the DLL itself is loaded by its bare name from its
 * folder. Exit status 0 when every check holds. */
#include <windows.h>
#include <oleauto.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

typedef double(__stdcall* Flat1)(double);
typedef double(__stdcall* Flat2)(double, double);
typedef BSTR(__stdcall* VerFunction)(void);

static int failures = 0;

static void check(int ok, const char* what)
{
    if (!ok) {
        ++failures;
        printf("FAILED: %s\n", what);
    }
}

static unsigned sseStatus(void)
{
    unsigned mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}

/* The flat functions and their ordinals. */
static const struct {
    const char* name;
    int ordinal;
    int arguments;
} kExports[] = {
    {"V_DB2PWS", 1, 1},   {"V_PW2AH", 2, 1},    {"V_ENDB2AH", 3, 2},  {"V_DBWB2AH", 4, 2},
    {"V_DBSV2AH", 5, 2},  {"V_SVWB2AH", 6, 2},  {"V_DBRH2AH", 7, 2},  {"V_DBAH2EN", 8, 2},
    {"V_DBAH2WB", 9, 2},  {"V_DBAH2SV", 10, 2}, {"V_WBAH2DB", 11, 2}, {"V_SVAH2DB", 12, 2},
    {"V_ENAH2DB", 13, 2}, {"V_RHAH2DB", 14, 2}, {"V_RHEN2DB", 15, 2}, {"V_RHWB2DB", 16, 2},
    {"V_RHSV2DB", 17, 2}, {"V_SVEN2DB", 18, 2}, {"V_DBAH2RH", 19, 2}, {"V_DBAH2RV", 20, 2},
    {"V_AH2DP", 21, 1},   {"V_Ver", 22, 0},
};
enum { kExportCount = sizeof kExports / sizeof kExports[0] };

static FARPROC byName(HMODULE dll, const char* name) { return GetProcAddress(dll, name); }
static FARPROC byOrdinal(HMODULE dll, int ordinal) { return GetProcAddress(dll, MAKEINTRESOURCEA(ordinal)); }

/* Calls a flat function through the pointer found by name and through the one
 * found by ordinal; both must give the same bits and leave the caller's
 * floating-point status (flags and exception masks) as it was. */
static double call(HMODULE dll, const char* name, double a, double b)
{
    int i = 0;
    while (i < kExportCount && strcmp(kExports[i].name, name) != 0)
        ++i;
    FARPROC named = byName(dll, name);
    FARPROC numbered = byOrdinal(dll, kExports[i].ordinal);
    char what[160];
    snprintf(what, sizeof what, "%s is exported by name and by ordinal %d", name, kExports[i].ordinal);
    check(named != NULL && named == numbered, what);
    if (named == NULL || numbered == NULL)
        return nan("");
    const unsigned before = sseStatus();
    double viaName, viaOrdinal;
    if (kExports[i].arguments == 1) {
        viaName = ((Flat1)(void*)named)(a);
        viaOrdinal = ((Flat1)(void*)numbered)(a);
    } else {
        viaName = ((Flat2)(void*)named)(a, b);
        viaOrdinal = ((Flat2)(void*)numbered)(a, b);
    }
    const unsigned after = sseStatus();
    /* The library never writes the status register: the control bits stay
     * and no flag of the caller is cleared; its own arithmetic may raise
     * flags (inexact, denormal operand), as any arithmetic does. */
    const unsigned flags = 0x3F;
    snprintf(what, sizeof what, "%s(%g, %g) keeps the caller's SSE control and flags %#x (now %#x)", name, a, b,
             before, after);
    check((after & ~flags) == (before & ~flags) && (after & before & flags) == (before & flags), what);
    snprintf(what, sizeof what, "%s(%g, %g) gives one value by name and by ordinal", name, a, b);
    check(memcmp(&viaName, &viaOrdinal, sizeof viaName) == 0, what);
    return viaName;
}

static void expectNear(double actual, double expected, double tolerance, const char* what)
{
    char text[200];
    snprintf(text, sizeof text, "%s: %.10g, expected %.10g within %g", what, actual, expected, tolerance);
    check(fabs(actual - expected) <= tolerance, text);
}

/* Every flat function at the state 20 degC, 50 %: the reference figures,
 * and each inverse relation back to the value it started from. */
static void checkRelations(HMODULE dll)
{
    const double db = 20.0, rh = 50.0;
    const double pws = call(dll, "V_DB2PWS", db, 0);
    expectNear(pws, 17.5458, 0.5e-4, "V_DB2PWS(20), mmHg");
    const double ah = call(dll, "V_DBRH2AH", db, rh);
    expectNear(ah, 0.00726303, 0.5e-8, "V_DBRH2AH(20, 50)");
    expectNear(call(dll, "V_DBAH2EN", 20.0, 0.01), 10.8632, 0.5e-4, "V_DBAH2EN(20, 0.01), kcal/kg");
    expectNear(call(dll, "V_RHWB2DB", 50.0, 15.0), 21.48582, 0.5e-5, "V_RHWB2DB(50, 15)");
    expectNear(call(dll, "V_SVEN2DB", 0.85, 10.0), 23.47311, 0.5e-5, "V_SVEN2DB(0.85, 10)");

    const double en = call(dll, "V_DBAH2EN", db, ah);
    const double sv = call(dll, "V_DBAH2SV", db, ah);
    const double wb = call(dll, "V_DBAH2WB", db, ah);
    const double dp = call(dll, "V_AH2DP", ah, 0);
    expectNear(en, 9.3, 0.5, "V_DBAH2EN(20, AH)");
    expectNear(sv, 0.84, 0.01, "V_DBAH2SV(20, AH)");
    expectNear(wb, 13.8, 0.5, "V_DBAH2WB(20, AH)");
    expectNear(dp, 9.3, 0.5, "V_AH2DP(AH)");
    expectNear(call(dll, "V_PW2AH", pws * rh / 100.0, 0), ah, 1e-5, "V_PW2AH(half the saturation pressure)");
    expectNear(call(dll, "V_ENDB2AH", en, db), ah, 1e-9, "V_ENDB2AH back");
    expectNear(call(dll, "V_DBWB2AH", db, wb), ah, 1e-5, "V_DBWB2AH back");
    expectNear(call(dll, "V_DBSV2AH", db, sv), ah, 1e-5, "V_DBSV2AH back");
    expectNear(call(dll, "V_SVWB2AH", sv, wb), ah, 1e-5, "V_SVWB2AH back");
    expectNear(call(dll, "V_WBAH2DB", wb, ah), db, 1e-6, "V_WBAH2DB back");
    expectNear(call(dll, "V_SVAH2DB", sv, ah), db, 1e-9, "V_SVAH2DB back");
    expectNear(call(dll, "V_ENAH2DB", en, ah), db, 1e-9, "V_ENAH2DB back");
    expectNear(call(dll, "V_RHAH2DB", rh, ah), db, 1e-6, "V_RHAH2DB back");
    expectNear(call(dll, "V_RHEN2DB", rh, en), db, 1e-6, "V_RHEN2DB back");
    expectNear(call(dll, "V_RHWB2DB", rh, wb), db, 1e-6, "V_RHWB2DB back");
    expectNear(call(dll, "V_RHSV2DB", rh, sv), db, 1e-6, "V_RHSV2DB back");
    expectNear(call(dll, "V_SVEN2DB", sv, en), db, 1e-6, "V_SVEN2DB back");
    expectNear(call(dll, "V_DBAH2RH", db, ah), rh, 1e-9, "V_DBAH2RH back");
    expectNear(call(dll, "V_DBAH2RV", db, ah), 49.6, 0.3, "V_DBAH2RV(20, AH), just under RH");

    /* Failures give exactly +0.0, and leave the caller's status alone. */
    const double failed[] = {
        call(dll, "V_SVEN2DB", 400.0, 10.0), /* the search's step limit */
        call(dll, "V_DBRH2AH", 400.0, 50.0), /* outside the saturation relation */
        call(dll, "V_DBSV2AH", nan(""), 0.85), /* a fault inside a search */
        call(dll, "V_DB2PWS", HUGE_VAL, 0),
    };
    for (unsigned i = 0; i < sizeof failed / sizeof failed[0]; ++i) {
        char what[80];
        snprintf(what, sizeof what, "failed relation %u gives +0.0 (gave %g)", i, failed[i]);
        check(failed[i] == 0.0 && !signbit(failed[i]), what);
    }
}

/* Only the bare names are exported: a caller's Declare names V_DB2PWS. */
static void checkNames(HMODULE dll)
{
    check(byName(dll, "V_DB2PWS@8") == NULL && byName(dll, "_V_DB2PWS@8") == NULL,
          "no decorated name is exported");
    for (int i = 0; i < kExportCount; ++i) {
        char what[80];
        snprintf(what, sizeof what, "%s at ordinal %d", kExports[i].name, kExports[i].ordinal);
        check(byName(dll, kExports[i].name) != NULL && byName(dll, kExports[i].name) == byOrdinal(dll, kExports[i].ordinal), what);
    }
}

/* Every entry of the .def (name, then "@ordinal") is exported by its bare
 * name at its ordinal: the class follows the flat functions. */
static void checkDefinitionFile(HMODULE dll, const char* defPath)
{
    FILE* def = fopen(defPath, "r");
    check(def != NULL, "the .def file opens");
    if (def == NULL)
        return;
    char line[512];
    int entries = 0;
    while (fgets(line, sizeof line, def)) {
        char name[400];
        int ordinal = 0;
        if (sscanf(line, " %399s @%d", name, &ordinal) != 2 || ordinal <= 0)
            continue;
        char* size = strchr(name, '@'); /* the 32-bit stdcall suffix */
        if (size)
            *size = '\0';
        char what[480];
        snprintf(what, sizeof what, "%s at ordinal %d", name, ordinal);
        check(byName(dll, name) != NULL && byName(dll, name) == byOrdinal(dll, ordinal), what);
        ++entries;
    }
    fclose(def);
    check(entries >= 22 + 41, "the .def lists the flat functions, the constructor and the 40 methods");
}

static void checkVersion(HMODULE dll)
{
    VerFunction ver = (VerFunction)(void*)byName(dll, "V_Ver");
    check(ver != NULL && (void*)ver == (void*)byOrdinal(dll, 22), "V_Ver by name and ordinal 22");
    if (ver == NULL)
        return;
    BSTR version = ver();
    check(version != NULL, "V_Ver finds Vapcore.dll");
    if (version == NULL)
        return;
    check(SysStringByteLen(version) == 8, "V_Ver's string holds 8 bytes");
    check(SysStringLen(version) == 4, "8 bytes are 4 characters of the string");
    check(memcmp(version, "1.5.0.19", 9) == 0, "V_Ver's bytes are \"1.5.0.19\", unwidened, then a zero");
    SysFreeString(version);
}

/* The DLL's version resource as windres compiled it from the resource
 * script: fixed file version 1.5.0.19, one translation (Japanese, code page
 * 932) and its string table 041103A4 naming the file. */
static void checkVersionResource(const char* dllPath)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(dllPath, &handle);
    check(size > 0, "Vapcore.dll has a version resource");
    if (size == 0)
        return;
    static char block[16384];
    check(size <= sizeof block && GetFileVersionInfoA(dllPath, 0, size, block), "the version block is read");
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    check(VerQueryValueA(block, "\\", (void**)&fixed, &length) && fixed != NULL &&
              fixed->dwFileVersionMS == 0x00010005 && fixed->dwFileVersionLS == 0x00000013,
          "fixed file version 1.5.0.19");
    WORD* translation = NULL;
    check(VerQueryValueA(block, "\\VarFileInfo\\Translation", (void**)&translation, &length) && length == 4 &&
              translation[0] == 0x0411 && translation[1] == 932,
          "one translation entry: language 0x0411, code page 932");
    const struct {
        const char* path;
        const char* text;
    } kStrings[] = {
        {"\\StringFileInfo\\041103A4\\FileVersion", "1.5.0.19"},
        {"\\StringFileInfo\\041103A4\\ProductVersion", "1.5"},
        {"\\StringFileInfo\\041103A4\\InternalName", "Vapcore.dll"},
        {"\\StringFileInfo\\041103A4\\OriginalFilename", "Vapcore.dll"},
    };
    for (unsigned i = 0; i < sizeof kStrings / sizeof kStrings[0]; ++i) {
        char* text = NULL;
        char what[160];
        snprintf(what, sizeof what, "%s is \"%s\"", kStrings[i].path, kStrings[i].text);
        check(VerQueryValueA(block, kStrings[i].path, (void**)&text, &length) && text != NULL &&
                  strcmp(text, kStrings[i].text) == 0,
              what);
    }
}

/* A copy of the DLL under another name, loaded by its path from a folder of
 * its own: no file named Vapcore.dll is found, so V_Ver gives null, while
 * the relations work. */
static void checkRenamedCopy(const char* dllPath)
{
    char folder[MAX_PATH], copy[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    snprintf(folder + strlen(folder), sizeof folder - strlen(folder), "vapcore-client-%lu", GetCurrentProcessId());
    CreateDirectoryA(folder, NULL);
    snprintf(copy, sizeof copy, "%s\\renamed-engine.dll", folder);
    check(CopyFileA(dllPath, copy, FALSE) != 0, "the DLL is copied under another name");
    HMODULE renamed = LoadLibraryA(copy);
    check(renamed != NULL, "the renamed copy loads");
    if (renamed != NULL) {
        VerFunction ver = (VerFunction)(void*)byName(renamed, "V_Ver");
        check(ver != NULL && ver() == NULL, "V_Ver of the renamed copy finds no Vapcore.dll and gives null");
        Flat1 pws = (Flat1)(void*)byName(renamed, "V_DB2PWS");
        check(pws != NULL && fabs(pws(20.0) - 17.5458) <= 0.5e-4, "the renamed copy's relations work");
        FreeLibrary(renamed);
    }
    DeleteFileA(copy);
    RemoveDirectoryA(folder);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        printf("usage: dll_client <path of Vapcore.dll> <path of Vapcore.def>\n");
        return 2;
    }
    check(GetFileAttributesA("Vapcore.dll") == INVALID_FILE_ATTRIBUTES,
          "the working folder holds no Vapcore.dll (the renamed-copy check needs that)");
    checkRenamedCopy(argv[1]);
    checkVersionResource(argv[1]);

    char folder[MAX_PATH];
    snprintf(folder, sizeof folder, "%s", argv[1]);
    char* slash = strrchr(folder, '\\');
    if (!slash)
        slash = strrchr(folder, '/');
    if (slash)
        *slash = '\0';
    SetDllDirectoryA(folder);
    HMODULE dll = LoadLibraryA("Vapcore.dll");
    check(dll != NULL, "LoadLibraryA(\"Vapcore.dll\") from the DLL's folder");
    if (dll == NULL)
        return 1;
    checkNames(dll);
    checkDefinitionFile(dll, argv[2]);
    checkRelations(dll);
    checkVersion(dll);
    FreeLibrary(dll);

    printf(failures ? "%d check(s) failed\n" : "all checks passed\n", failures);
    return failures ? 1 : 0;
}
