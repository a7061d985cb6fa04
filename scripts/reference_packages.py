"""The Debian Python packages a reference check compares against: imported
when the interpreter has them, else installed (as root, or through sudo) and
the check started again in the system interpreter that holds them."""
import importlib
import os
import subprocess
import sys

SYSTEM_PYTHON = "/usr/bin/python3"


def ensure_packages(check, modules, packages):
    """Returns once every module of `modules` imports; exits 2, naming `check`,
    when the packages cannot be installed or still do not import."""
    try:
        for module in modules:
            importlib.import_module(module)
        return
    except ImportError:
        pass
    marker = check.upper() + "_REEXEC"
    if os.environ.get(marker) != "1" and os.path.exists(SYSTEM_PYTHON):
        # Debian's packages live in the system interpreter.
        missing = subprocess.run(["dpkg", "-s", *packages], capture_output=True).returncode != 0
        if missing:
            sudo = [] if os.geteuid() == 0 else ["sudo"]
            print("installing " + " ".join(packages))
            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            ok = subprocess.run(sudo + ["apt-get", "update", "-qq"], env=env).returncode == 0
            ok = ok and subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", *packages],
                                       env=env, stdout=subprocess.DEVNULL).returncode == 0
            if not ok:
                print("%s: could not install %s" % (check, " ".join(packages)), file=sys.stderr)
                sys.exit(2)
        os.environ[marker] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    print("%s: %s cannot be imported" % (check, " or ".join(modules)), file=sys.stderr)
    sys.exit(2)
