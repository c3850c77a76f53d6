"""Where the package finds the engine library: beside itself in the build
tree or an installed prefix, through VAPCORE_LIBRARY, or by the loader."""
import os
import shutil
import subprocess
import sys

import pytest

import vapcore

BUILD_DIR = os.environ.get("VAPCORE_TEST_BUILD_DIR")
CMAKE = os.environ.get("VAPCORE_TEST_CMAKE", "cmake")
needs_build = pytest.mark.skipif(not BUILD_DIR, reason="VAPCORE_TEST_BUILD_DIR is not set (run through CTest)")
PRINT_LIBRARY = "import vapcore; print(vapcore.library_path); print(vapcore.state(db=20, rh=50).ah)"


def run_python(pythonpath, extra_env=None, code=PRINT_LIBRARY):
    env = {k: v for k, v in os.environ.items() if k not in ("VAPCORE_LIBRARY", "LD_LIBRARY_PATH")}
    env["PYTHONPATH"] = pythonpath
    env.update(extra_env or {})
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, cwd="/")


def loaded_from(result):
    assert result.returncode == 0, result.stderr
    path, ah = result.stdout.split()
    assert float(ah) == vapcore.state(db=20, rh=50).ah
    return os.path.realpath(path)


@needs_build
def test_the_build_tree_package_uses_the_build_tree_library():
    assert os.path.realpath(vapcore.library_path) == os.path.realpath(os.path.join(BUILD_DIR, "bin", "libvapcore.so.1"))
    assert vapcore.__version__ == "1.5.0.19"


def install(prefix, destdir=None):
    env = dict(os.environ)
    if destdir:
        env["DESTDIR"] = str(destdir)
    for component in ("vapcore", "python"):
        subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix, "--component", component],
                       check=True, capture_output=True, env=env)


@needs_build
@pytest.mark.parametrize("prefix, python_dir", [
    ("/usr", "lib/python3/dist-packages"),
    ("/usr/local", "lib/python%d.%d/dist-packages" % sys.version_info[:2]),
])
def test_an_installed_package_uses_the_library_of_its_own_prefix(tmp_path, prefix, python_dir):
    install(prefix, destdir=tmp_path)
    root = str(tmp_path) + prefix
    package_parent = os.path.join(root, python_dir)
    assert os.path.isfile(os.path.join(package_parent, "vapcore", "__init__.py"))
    library = loaded_from(run_python(package_parent))
    assert library.startswith(os.path.realpath(root) + os.sep) and library.endswith("libvapcore.so.1")


@needs_build
def test_the_environment_names_the_library_to_load(tmp_path):
    copy = tmp_path / "libvapcore.so.1"
    shutil.copy(vapcore.library_path, copy)
    assert loaded_from(run_python(os.path.dirname(os.path.dirname(vapcore.__file__)),
                                  {"VAPCORE_LIBRARY": str(copy)})) == os.path.realpath(copy)


def test_a_missing_library_named_by_the_environment_is_an_error_naming_it(tmp_path):
    missing = str(tmp_path / "nowhere" / "libvapcore.so.1")
    result = run_python(os.path.dirname(os.path.dirname(vapcore.__file__)), {"VAPCORE_LIBRARY": missing})
    assert result.returncode != 0
    assert "ImportError" in result.stderr and missing in result.stderr


def test_without_a_recorded_place_the_loader_search_is_used(tmp_path):
    package = tmp_path / "vapcore"
    shutil.copytree(os.path.dirname(vapcore.__file__), package,
                    ignore=shutil.ignore_patterns("_location.py", "__pycache__"))
    library_dir = os.path.dirname(os.path.realpath(vapcore.library_path))
    found = run_python(str(tmp_path), {"LD_LIBRARY_PATH": library_dir})
    assert loaded_from(found) == os.path.realpath(vapcore.library_path)
    not_found = run_python(str(tmp_path))
    assert not_found.returncode != 0 and "the loader's search" in not_found.stderr
