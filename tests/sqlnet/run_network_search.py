"""The network search for SQL Servers, tested where its broadcasts reach nobody:
a network namespace of this test's own (made with unshare, so that it vanishes
with the test whatever happens), holding loopback and a veth pair whose both
ends are inside. The SQL Server browsers (ssrp_responder.py), the Wine prefix's
wineserver (which owns every Winsock socket of the programs) and its display
are all started inside it. FreeTDS's lookup (tsql -L) asks the same browser
and must name the instances that the search lists.

    run_network_search.py SQL_NETWORK_TESTS_EXE WORK_FOLDER
    run_network_search.py --screenshots SQL_NETWORK_GALLERY_EXE OUTPUT WORK_FOLDER
        the network page after a search and the wait window with the count, at 100 % and
        150 % display scaling: OUTPUT/SCALE/tsSQLNet-found-cs.png and so on
"""

import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = Path(os.environ.get("NORVIK_ROOT", HERE.parents[1]))
SCRIPTS = ROOT / "scripts"
INSIDE = "NORVIK_SQLNET_NAMESPACE"
LOCAL_ADDRESS = "10.203.0.1/24"
BROWSER_ADDRESS = "10.203.0.2"
SCENARIO_TESTS = {
    "servers": "NetworkSearch.ListsTheWellFormedRepliesOfBrowsersAndCountsThemInTheWaitWindow",
    "one-server": "NetworkSearch.TheNetworkPageSelectsTheFirstOfThreeServersAndOffersNext",
}


def enter_namespace():
    """Runs this script again inside a new network namespace; returns its exit code."""
    env = dict(os.environ, **{INSIDE: "1"})
    unshare = ["unshare", "--net"] if os.geteuid() == 0 else ["unshare", "--map-root-user", "--net"]
    return subprocess.run([*unshare, "--", sys.executable, *sys.argv], env=env).returncode


def run(*command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def make_network():
    links = subprocess.run(["ip", "-o", "link"], check=True, capture_output=True, text=True).stdout.splitlines()
    names = [line.split(":")[1].strip() for line in links]
    if names != ["lo"]:
        raise SystemExit(f"run_network_search: not a fresh network namespace (links {names}); refusing to broadcast")
    run("ip", "link", "set", "lo", "up")
    run("ip", "link", "add", "sqlnet0", "type", "veth", "peer", "name", "sqlnet1")
    run("ip", "addr", "add", LOCAL_ADDRESS, "dev", "sqlnet0")
    run("ip", "addr", "add", f"{BROWSER_ADDRESS}/24", "dev", "sqlnet1")
    run("ip", "link", "set", "sqlnet0", "up")
    run("ip", "link", "set", "sqlnet1", "up")


class Responder:
    def __init__(self, scenario, work):
        ready = work / f"responder-{scenario}.ready"
        ready.unlink(missing_ok=True)
        self.process = subprocess.Popen([sys.executable, str(HERE / "ssrp_responder.py"), scenario, str(ready)])
        deadline = time.monotonic() + 10
        while not ready.exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise SystemExit("run_network_search: the SQL Server browser did not start")
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def tsql_instances():
    """The instances FreeTDS's lookup reports of the browser, as the server list shows them."""
    # tsql prints the instances on its standard error.
    result = subprocess.run(["tsql", "-H", BROWSER_ADDRESS, "-L"], check=True, capture_output=True,
                            timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
    listing = (result.stdout + result.stderr).decode("cp1250")
    entries, server = [], None
    for line in listing.splitlines():
        key, _, value = line.strip().partition(" ")
        if key == "ServerName":
            server = value.strip()
        elif key == "InstanceName":
            instance = value.strip()
            entries.append(server if instance.upper() == "MSSQLSERVER" else f"{server}\\{instance}")
    return entries


def run_scenario(exe, scenario, work, env):
    found = work / f"found-{scenario}.txt"
    found.unlink(missing_ok=True)
    scenario_env = dict(env, NORVIK_SQLNET_SCENARIO=scenario, NORVIK_SQLNET_FOUND="Z:" + str(found))
    with Responder(scenario, work):
        result = subprocess.run([str(SCRIPTS / "wine-run"), str(exe), f"--gtest_filter={SCENARIO_TESTS[scenario]}"],
                                env=scenario_env, timeout=300, capture_output=True, text=True)
        print(result.stdout, result.stderr, sep="\n")
        if result.returncode != 0 or "[  PASSED  ] 1 test" not in result.stdout:
            raise SystemExit(f"run_network_search: scenario {scenario} failed")
        listed = found.read_text(encoding="utf-8").splitlines()
        if scenario == "one-server":
            peer = tsql_instances()
            print(f"run_network_search: the search listed {listed}, tsql -L {peer}")
            if not peer or peer != listed:
                raise SystemExit("run_network_search: FreeTDS's lookup names other instances than the search")


def set_logical_dpi(dpi, env):
    key = "HKCU\\Control Panel\\Desktop"
    command = (["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"] if dpi
               else ["reg", "delete", key, "/v", "LogPixels", "/f"])
    subprocess.run([str(SCRIPTS / "wine-run"), *command], env=env, check=dpi is not None, capture_output=True)


def photograph(gallery, output, work, env):
    """Runs the gallery against a browser of three instances at each display scaling."""
    with Responder("one-server", work):
        for scale, dpi in ((100, None), (150, 144)):
            images = work / f"shots-{scale}"
            shutil.rmtree(images, ignore_errors=True)
            images.mkdir()
            set_logical_dpi(dpi, env)
            try:
                run(str(SCRIPTS / "wine-run"), str(gallery), "Z:" + str(images), "3", env=env, timeout=300)
            finally:
                set_logical_dpi(None, env)
            target = Path(output) / str(scale)
            target.mkdir(parents=True, exist_ok=True)
            for image in sorted(images.glob("*.bmp")):
                run("convert", str(image), str(target / image.with_suffix(".png").name))
                print(f"run_network_search: {target / image.with_suffix('.png').name}")


def in_session(work, action):
    """Runs action(env) with a Wine session of the work folder's own prefix started in this namespace."""
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)
    make_network()
    env = dict(os.environ, NORVIK_WINEPREFIX=str(work / "wineprefix"))
    env.pop("DISPLAY", None)
    # Whatever wineserver of this prefix may run elsewhere ends first: the one
    # started next lives in this namespace.
    run(str(SCRIPTS / "wine-session"), "stop", env=env)
    try:
        env["DISPLAY"] = run(str(SCRIPTS / "wine-session"), "start", env=env, capture_output=True,
                             text=True).stdout.strip()
        action(work, env)
    finally:
        subprocess.run([str(SCRIPTS / "wine-session"), "stop"], env=env)


def main(arguments):
    if arguments[0] == "--screenshots":
        gallery, output, work = arguments[1:]
        in_session(work, lambda work, env: photograph(gallery, output, work, env))
        return
    exe, work = arguments
    in_session(work, lambda work, env: [run_scenario(exe, scenario, work, env) for scenario in SCENARIO_TESTS])
    print("run_network_search: passed")


if __name__ == "__main__":
    if os.environ.get(INSIDE) != "1":
        sys.exit(enter_namespace())
    main(sys.argv[1:])
