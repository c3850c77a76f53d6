"""The wheel's build steps beyond plain Python (the metadata is in
pyproject.toml): the engine library is built by the project's CMake build
and lies inside the package, which finds it beside itself (_location.py).

Environment: CMAKE (the cmake program, default "cmake"), VAPCORE_WHEEL_JOBS
(parallel build jobs, default the processor count); CMake itself reads
CMAKE_CXX_COMPILER_LAUNCHER and CMAKE_C_COMPILER_LAUNCHER (e.g. ccache).
"""
import os
import re
import shutil
import subprocess

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from wheel.bdist_wheel import bdist_wheel

SOURCE = os.path.dirname(os.path.abspath(__file__))
LIBRARY = "libvapcore.so.1"
# setuptools' own build folder, inside the CMake build folder's usual place
# but apart from what a CMake build writes there.
BUILD_BASE = os.path.join("build", "wheel")


def package_version():
    """The library's file version, as engine/CMakeLists.txt sets it."""
    with open(os.path.join(SOURCE, "engine", "CMakeLists.txt"), encoding="utf-8") as file:
        found = re.search(r"set\(VAPCORE_PACKAGE_VERSION ([0-9.]+)\)", file.read())
    if not found:
        raise RuntimeError("engine/CMakeLists.txt sets no VAPCORE_PACKAGE_VERSION")
    return found.group(1)


def build_library(folder):
    """Configures and builds the library target alone; returns its file."""
    cmake = os.environ.get("CMAKE", "cmake")
    jobs = os.environ.get("VAPCORE_WHEEL_JOBS", str(os.cpu_count() or 1))
    subprocess.run([cmake, "-S", SOURCE, "-B", folder, "-DCMAKE_BUILD_TYPE=Release", "-DHYGREL_BUILD_GUI=OFF",
                    "-DHYGREL_BUILD_TESTS=OFF", "-DHYGREL_BUILD_BENCH=OFF"], check=True)
    subprocess.run([cmake, "--build", folder, "--target", "vapcore", "-j", jobs], check=True)
    return os.path.join(folder, "bin", LIBRARY)


class BuildPackageWithLibrary(build_py):
    """The package's modules, the library beside them and a _location.py
    that points at the package's own folder."""

    def run(self):
        # Modules once built but since removed from the source stay out.
        shutil.rmtree(os.path.join(self.build_lib, "vapcore"), ignore_errors=True)
        super().run()
        build_temp = self.get_finalized_command("build").build_temp
        library = build_library(os.path.join(build_temp, "cmake"))
        package = os.path.join(self.build_lib, "vapcore")
        shutil.copyfile(library, os.path.join(package, LIBRARY))
        os.chmod(os.path.join(package, LIBRARY), 0o755)
        with open(os.path.join(package, "_location.py"), "w", encoding="utf-8") as file:
            file.write("# Where the engine library lies, relative to this package's folder.\n"
                       'LIBRARY_DIR = "."\n')


class DistributionWithLibrary(Distribution):
    """The package carries a native library: it installs where the
    platform's native modules go."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    """A wheel for this platform that any Python 3 of the platform can use
    (the package loads the library through ctypes)."""

    def get_tag(self):
        _, _, platform = super().get_tag()
        return "py3", "none", platform


os.makedirs(os.path.join(SOURCE, BUILD_BASE), exist_ok=True)
setup(version=package_version(), distclass=DistributionWithLibrary,
      cmdclass={"build_py": BuildPackageWithLibrary, "bdist_wheel": PlatformWheel},
      options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}})
