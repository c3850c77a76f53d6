// The flat interface of the engine library: the V_ functions against their
// engine methods and the reference figures, the 0.0 of a failed relation,
// and the two version queries V_Ver and Verinfo, found and not found.
//
// This program is built outside bin/, so that the library's file is found
// through the library's own directory, and a renamed copy of the library
// loaded from an empty directory finds no file of the library's name.
#include "EngineCases.h"
#include "FlatCases.h"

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
#include <string_view>
#include <thread>

namespace {

using engine_cases::kNaN;
using engine_cases::matchesFigure;
using flat_cases::Flat;
using flat_cases::kFlatFunctions;

// The engine method a flat function stands for.
const engine_cases::Relation& relationOf(const Flat& f)
{
    const std::string_view name = std::string_view(f.name).substr(2);
    for (const engine_cases::Relation& r : engine_cases::kRelations) {
        if (std::string_view(r.name).substr(2) == name)
            return r;
    }
    throw std::logic_error(std::string("no relation for ") + f.name);
}

// The engine method on a new engine (unit mode 0), with its code.
int engineCall(const Flat& f, double a, double b, double& out)
{
    HygrelClass fresh;
    out = engine_cases::kSentinel;
    return relationOf(f)(fresh, a, b, out);
}

const Flat& flat(std::string_view name)
{
    for (const Flat& f : kFlatFunctions) {
        if (f.name == name)
            return f;
    }
    throw std::logic_error("no flat function " + std::string(name));
}

// All 21 functions at their ordinary inputs, whose two arguments differ, so
// that a swapped argument or a wrong method shows.
TEST(FlatFunctions, EachGivesItsEngineMethodsResultInMksUnits)
{
    for (const Flat& f : kFlatFunctions) {
        SCOPED_TRACE(f.name);
        const ordinary::Relation& in = f.ordinary();
        double expected = 0.0;
        ASSERT_EQ(engineCall(f, in.a, in.b, expected), 1);
        ASSERT_NE(expected, 0.0);
        EXPECT_EQ(f(in.a, in.b), expected); // bit for bit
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
    const struct {
        const char* name;
        double a;
        double b;
        const char* why;
    } failing[] = {
        {"V_SVEN2DB", 400.0, 10.0, "the dry-bulb search runs into its step limit"},
        {"V_DBRH2AH", 400.0, 50.0, "outside the saturation relation's range"},
        {"V_DBSV2AH", kNaN, 0.85, "a fault in the search leaves the trial humidity in the output"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        const Flat& f = flat(c.name);
        double left = 0.0;
        EXPECT_EQ(engineCall(f, c.a, c.b, left), -1);
        const double result = f(c.a, c.b);
        EXPECT_EQ(result, 0.0);
        EXPECT_FALSE(std::signbit(result));
    }
    double trial = 0.0;
    engineCall(flat("V_DBSV2AH"), kNaN, 0.85, trial);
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
