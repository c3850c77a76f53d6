// The flat interface of the engine library: the V_ functions against their
// engine methods and the reference figures, the 0.0 of a failed relation,
// and the two version queries V_Ver and Verinfo, found and not found.
//
// This program is built outside bin/, so that the library's file is found
// through the library's own directory, and a renamed copy of the library
// loaded from an empty directory finds no file of the library's name.
#include "HygrelClass.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#ifndef _WIN32
#include <dlfcn.h>
#endif
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// EXPECT_PRED_FORMAT2(matchesFigure, x, "17.5458"): x rounds to the figure,
// that is |x - 17.5458| is at most half a unit of its last digit.
::testing::AssertionResult matchesFigure(const char* actualExpr, const char*, double actual, const char* text)
{
    const std::string s(text);
    const std::size_t point = s.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(actual - std::strtod(text, nullptr)) <= halfUnit * (1.0 + 1e-9))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << ::testing::PrintToString(actual)
                                         << " does not match " << text << " to its digits";
}

// One flat function beside the engine method it stands for.
struct FlatPair {
    const char* name;
    double(VAPCORE_CALL* flat1)(double);
    double(VAPCORE_CALL* flat2)(double, double);
    int (HygrelClass::*method1)(double&, double&);
    int (HygrelClass::*method2)(double&, double&, double&);
    double a;
    double b;

    double flat() const { return flat1 ? flat1(a) : flat2(a, b); }

    // The engine method on a new engine (unit mode 0), with its code.
    int engine(double& out) const
    {
        HygrelClass fresh;
        double first = a;
        double second = b;
        out = 123.0;
        return method1 ? (fresh.*method1)(first, out) : (fresh.*method2)(first, second, out);
    }
};

#define FLAT1(name, a) FlatPair{#name, V_##name, nullptr, &HygrelClass::F_##name, nullptr, a, 0.0}
#define FLAT2(name, a, b) FlatPair{#name, nullptr, V_##name, nullptr, &HygrelClass::F_##name, a, b}

// All 21 functions at ordinary inputs whose two arguments differ, so that a
// swapped argument or a wrong method shows.
const FlatPair kOrdinary[] = {
    FLAT1(DB2PWS, 20.0),          FLAT1(PW2AH, 10.0),           FLAT2(ENDB2AH, 10.0, 20.0),
    FLAT2(DBWB2AH, 20.0, 15.0),   FLAT2(DBSV2AH, 20.0, 0.85),   FLAT2(SVWB2AH, 0.85, 15.0),
    FLAT2(DBRH2AH, 20.0, 50.0),   FLAT2(DBAH2EN, 20.0, 0.0073), FLAT2(DBAH2WB, 20.0, 0.0073),
    FLAT2(DBAH2SV, 20.0, 0.0073), FLAT2(WBAH2DB, 15.0, 0.008),  FLAT2(SVAH2DB, 0.85, 0.0073),
    FLAT2(ENAH2DB, 10.0, 0.0073), FLAT2(RHAH2DB, 50.0, 0.0073), FLAT2(RHEN2DB, 50.0, 10.0),
    FLAT2(RHWB2DB, 50.0, 15.0),   FLAT2(RHSV2DB, 50.0, 0.85),   FLAT2(SVEN2DB, 0.85, 10.0),
    FLAT2(DBAH2RH, 20.0, 0.0073), FLAT2(DBAH2RV, 20.0, 0.0073), FLAT1(AH2DP, 0.0073),
};

// The ordinary inputs above cover every flat function of the method table,
// in its order.
TEST(FlatFunctions, TheOrdinaryInputsCoverEveryFlatFunctionOfTheMethodTable)
{
    const std::string listed[] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) #flat,
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) #flat,
#include "VapcoreMethods.def"
    };
    ASSERT_EQ(std::size(listed), std::size(kOrdinary));
    for (std::size_t i = 0; i < std::size(listed); ++i)
        EXPECT_EQ(listed[i], std::string("V_") + kOrdinary[i].name);
}

TEST(FlatFunctions, EachGivesItsEngineMethodsResultInMksUnits)
{
    for (const FlatPair& p : kOrdinary) {
        SCOPED_TRACE(p.name);
        double expected = 0.0;
        ASSERT_EQ(p.engine(expected), 1);
        ASSERT_NE(expected, 0.0);
        EXPECT_EQ(p.flat(), expected); // bit for bit
    }
}

TEST(FlatFunctions, ReferenceFigures)
{
    EXPECT_PRED_FORMAT2(matchesFigure, V_DB2PWS(20.0), "17.5458"); // mmHg, never hPa
    EXPECT_PRED_FORMAT2(matchesFigure, V_DBAH2EN(20.0, 0.01), "10.8632"); // kcal/kg
    EXPECT_PRED_FORMAT2(matchesFigure, V_DBRH2AH(20.0, 50.0), "0.00726303");
    EXPECT_PRED_FORMAT2(matchesFigure, V_RHWB2DB(50.0, 15.0), "21.48582");
    EXPECT_PRED_FORMAT2(matchesFigure, V_SVEN2DB(0.85, 10.0), "23.47311");
}

// A failing relation gives exactly 0.0, whatever its method left in the
// output.
TEST(FlatFunctions, FailedRelationGivesExactlyZero)
{
    const FlatPair failing[] = {
        FLAT2(SVEN2DB, 400.0, 10.0), // the dry-bulb search runs into its step limit
        FLAT2(DBRH2AH, 400.0, 50.0), // outside the saturation relation's range
        FLAT2(DBSV2AH, kNaN, 0.85),  // a fault in the search leaves the trial humidity in the output
    };
    for (const FlatPair& p : failing) {
        SCOPED_TRACE(p.name);
        double left = 0.0;
        EXPECT_EQ(p.engine(left), -1);
        const double result = p.flat();
        EXPECT_EQ(result, 0.0);
        EXPECT_FALSE(std::signbit(result));
    }
    double trial = 0.0;
    FLAT2(DBSV2AH, kNaN, 0.85).engine(trial);
    EXPECT_NE(trial, 0.0) << "the method's output after the fault, which the flat function must not return";
}

TEST(VersionQueries, VerGivesCountedBytesOfTheFileVersion)
{
    BSTR version = V_Ver();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(SysStringByteLen(version), 8u);
    // The string's bytes, whatever its character type (on Windows BSTR points
    // to 16-bit characters; the version's bytes are stored unwidened).
    const char* bytes = reinterpret_cast<const char*>(version);
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, bytes - sizeof prefix, sizeof prefix);
    EXPECT_EQ(prefix, 8u);
    EXPECT_EQ(std::memcmp(bytes, "1.5.0.19", 9), 0); // the text's bytes unchanged, then a zero
    SysFreeString(version);

    // Every call hands out a string of its own.
    BSTR first = V_Ver();
    BSTR second = V_Ver();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    SysFreeString(first);
    EXPECT_STREQ(reinterpret_cast<const char*>(second), "1.5.0.19");
    SysFreeString(second);
}

TEST(VersionQueries, VerinfoTextOutlivesTheCall)
{
    HygrelClass engine;
    const char* text = engine.Verinfo();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "1.5.0.19");
    // Another object, another call, another thread: the first text stays.
    HygrelClass other;
    EXPECT_STREQ(other.Verinfo(), "1.5.0.19");
    std::string fromThread;
    std::thread([&] {
        const char* t = HygrelClass().Verinfo();
        fromThread = t ? t : "(null)";
    }).join();
    EXPECT_EQ(fromThread, "1.5.0.19");
    EXPECT_STREQ(text, "1.5.0.19");
}

#ifndef _WIN32
// On Windows this program imports the library, so a file of the library's
// name is always found; the Windows client test covers the missing file.

// A copy of the library under another name, loaded from a directory of its
// own: neither this program's directory nor the library's holds a file of
// the library's name.
class RenamedLibrary {
public:
    RenamedLibrary()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vapcore-renamed-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        dir_ = pattern;
        const auto copy = dir_ / "renamed-engine.so";
        std::filesystem::copy_file(VAPCORE_LIBRARY_FILE, copy);
        handle_ = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~RenamedLibrary()
    {
        if (handle_ != nullptr)
            ::dlclose(handle_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    RenamedLibrary(const RenamedLibrary&) = delete;
    RenamedLibrary& operator=(const RenamedLibrary&) = delete;

    void* handle() const { return handle_; }
    void* symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

private:
    std::filesystem::path dir_;
    void* handle_ = nullptr;
};

// Removes an environment variable for one test and puts it back.
class UnsetEnv {
public:
    explicit UnsetEnv(const char* name) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::unsetenv(name);
    }
    ~UnsetEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
    }
    UnsetEnv(const UnsetEnv&) = delete;
    UnsetEnv& operator=(const UnsetEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Directories where a file of the library's name would be found by any
// program: the test means nothing when one is there.
std::optional<std::string> installedLibraryFile()
{
    for (const char* dir : {"/usr/local/lib", "/usr/local/lib/x86_64-linux-gnu", "/lib", "/usr/lib",
                            "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64"}) {
        const auto path = std::filesystem::path(dir) / "libvapcore.so.1";
        if (std::filesystem::exists(path))
            return path.string();
    }
    return std::nullopt;
}

TEST(VersionQueries, NoFileOfTheLibrarysNameGivesNull)
{
    if (const auto installed = installedLibraryFile())
        GTEST_SKIP() << "a library file is installed at " << *installed;
    const UnsetEnv noLibraryPath("LD_LIBRARY_PATH");
    RenamedLibrary renamed;
    ASSERT_NE(renamed.handle(), nullptr) << ::dlerror();
    auto* ver = reinterpret_cast<BSTR (*)()>(renamed.symbol("V_Ver"));
    ASSERT_NE(ver, nullptr);
    ASSERT_NE(reinterpret_cast<void*>(ver), reinterpret_cast<void*>(&V_Ver)) << "the copy was not loaded apart";
    EXPECT_EQ(ver(), nullptr);
    // Verinfo of the copy: a member function without virtual dispatch takes
    // the object as its first argument.
    auto* verinfo = reinterpret_cast<const char* (*)(HygrelClass*)>(renamed.symbol("_ZN11HygrelClass7VerinfoEv"));
    ASSERT_NE(verinfo, nullptr);
    HygrelClass engine;
    EXPECT_EQ(verinfo(&engine), nullptr);
    // The copy's relations still work.
    auto* pws = reinterpret_cast<double (*)(double)>(renamed.symbol("V_DB2PWS"));
    ASSERT_NE(pws, nullptr);
    EXPECT_EQ(pws(20.0), V_DB2PWS(20.0));
}
#endif

} // namespace
