"""A private network for one board: a namespace with a bridge, the board's tap device and servers.

Inside the namespace the bridge is the board's router. The loopback device holds the addresses
that lie beyond it: the public resolver and the update server. dnsmasq hands out leases on the
bridge and answers names on the resolver's address; nginx serves the update index and the ZIP
from a folder of the test's. Nothing is routed out of the namespace, and every server writes its
log and its pid into the folder given.
"""

import subprocess
import sys
import textwrap
import time
import zipfile
from pathlib import Path

from .namespace import Namespace, end

TAP = "board0"
BRIDGE = "uplink0"
PREFIX = 24
ROUTER = "10.77.0.1"
NETMASK = "255.255.255.0"
LEASES = ("10.77.0.100", "10.77.0.150")
# A free address of the subnet, for fixed addresses.
FIXED_ADDRESS = "10.77.0.20"
RESOLVER = "192.0.2.53"
UPDATE_SERVER = "198.51.100.80"
UPDATE_HOSTS = ("upload.update.test", "download.update.test", "index.update.test")
# The board's name in the index's path, and a version above the board's own 40.08.
INDEX_MODEL = "TALON-X100-MAXI"
NEWER_VERSION = 4009
STARTUP = 10  # seconds


class Network:
    """Start with `start()`, end with `stop()`: both are called by the `network` fixture."""

    def __init__(self, folder):
        self.folder = Path(folder).resolve()  # The servers change their working folder.
        self.www = self.folder / "www"
        self._namespace = Namespace(BRIDGE, TAP)
        self._servers = {}

    @property
    def launcher(self):
        """The command prefix that runs a program (QEMU) inside the namespace."""
        return self._namespace.launcher

    def run(self, *command, check=True):
        return self._namespace.run(*command, check=check)

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.www.mkdir(exist_ok=True)
        self._namespace.open()
        for address, device in ((f"{ROUTER}/{PREFIX}", BRIDGE), (f"{RESOLVER}/32", "lo"),
                                (f"{UPDATE_SERVER}/32", "lo")):
            self.run("ip", "addr", "add", address, "dev", device)
        self.start_dnsmasq()
        self.start_nginx()
        return self

    def stop(self):
        for name in list(self._servers):
            self.stop_server(name)
        self._namespace.close()

    # Servers

    def start_dnsmasq(self, dhcp=True, dns=True):
        """DHCP on the bridge, names on the resolver's address; either may be left out."""
        self.stop_server("dnsmasq")
        options = ["--conf-file=/dev/null", "--keep-in-foreground", "--no-resolv", "--no-hosts",
                   "--bind-interfaces", "--user=root", "--group=root",
                   f"--listen-address={ROUTER}", f"--listen-address={RESOLVER}",
                   f"--port={53 if dns else 0}", "--log-queries", "--log-dhcp",
                   f"--log-facility={self.folder / 'dnsmasq.log'}",
                   f"--pid-file={self.folder / 'dnsmasq.pid'}",
                   f"--dhcp-leasefile={self.folder / 'dnsmasq.leases'}"]
        options += [f"--host-record={host},{UPDATE_SERVER}" for host in UPDATE_HOSTS]
        if dhcp:
            # No ping before an offer: its wait of about 3 s could put the offer just past the
            # client's first discover window, and the second window then outlasts the board's
            # 10 s wait for a lease.
            options += ["--no-ping", f"--dhcp-range={LEASES[0]},{LEASES[1]},{NETMASK},1h",
                        f"--dhcp-option=option:router,{ROUTER}",
                        f"--dhcp-option=option:dns-server,{RESOLVER}"]
        self._start_server("dnsmasq", ["dnsmasq", *options])
        if dhcp:
            self._wait(lambda: "DHCP, IP range" in self.log("dnsmasq"), "dnsmasq")

    def start_nginx(self):
        """Serves the files of `www` on the update server's address, port 80."""
        self.stop_server("nginx")
        config = self.folder / "nginx.conf"
        config.write_text(textwrap.dedent(f"""\
            daemon off;
            master_process off;
            worker_processes 1;
            pid {self.folder / 'nginx.pid'};
            error_log {self.folder / 'nginx-error.log'} info;
            events {{ worker_connections 16; }}
            http {{
                access_log {self.folder / 'nginx.log'};
                client_body_temp_path {self.folder / 'nginx-body'};
                proxy_temp_path {self.folder / 'nginx-proxy'};
                fastcgi_temp_path {self.folder / 'nginx-fastcgi'};
                uwsgi_temp_path {self.folder / 'nginx-uwsgi'};
                scgi_temp_path {self.folder / 'nginx-scgi'};
                default_type application/octet-stream;
                sendfile on;
                gzip off;
                server {{
                    listen {UPDATE_SERVER}:80;
                    root {self.www};
                }}
            }}
            """))
        pid = self.folder / "nginx.pid"
        pid.unlink(missing_ok=True)
        self._start_server("nginx", ["nginx", "-p", str(self.folder), "-c", str(config)])
        # Written once its socket listens.
        self._wait(pid.exists, "nginx")

    def start_faulty_http(self, mode):
        """In place of nginx, a server that answers the index and then cuts or stalls the file."""
        self.stop_server("nginx")
        script = Path(__file__).with_name("faulty_http.py")
        self._start_server("faulty-http", [sys.executable, str(script), UPDATE_SERVER, mode,
                                           str(self.www)])
        self._wait(lambda: "listening" in self.log("faulty-http"), "the faulty server")

    def start_silent_resolver(self):
        """In place of dnsmasq's names: a socket on the resolver's port 53 that never answers."""
        self._start_server("silent-dns", [sys.executable, "-c", textwrap.dedent(f"""\
            import socket, sys
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind(("{RESOLVER}", 53))
            print("listening", flush=True)
            while True:
                data, peer = s.recvfrom(512)
                print("ignored a query from", peer, flush=True)
            """)])
        self._wait(lambda: "listening" in self.log("silent-dns"), "the silent resolver")

    def stop_server(self, name):
        process = self._servers.pop(name, None)
        if process is not None:
            end(process)

    def log(self, name):
        """The server's log; the output of those that keep none."""
        for path in (self.folder / f"{name}.log", self.folder / f"{name}.out"):
            if path.exists():
                return path.read_text(errors="replace")
        return ""

    def _start_server(self, name, command):
        with open(self.folder / f"{name}.out", "wb") as output:
            process = subprocess.Popen([*self.launcher, *command], stdin=subprocess.DEVNULL,
                                       stdout=output, stderr=subprocess.STDOUT)
        if name not in ("dnsmasq", "nginx"):  # These two write their own.
            (self.folder / f"{name}.pid").write_text(f"{process.pid}\n")
        self._servers[name] = process

    def _wait(self, condition, what):
        deadline = time.monotonic() + STARTUP
        while not condition():
            for name, process in self._servers.items():
                if process.poll() is not None:
                    output = (self.folder / f"{name}.out").read_text()
                    raise AssertionError(f"{name} ended: {output}")
            if time.monotonic() > deadline:
                raise AssertionError(f"waited in vain for {what}")
            time.sleep(0.05)

    # What the servers offer

    def publish(self, model, version, image, factory=False, member_name="UPDATE.CAP",
                date="28/12/2026", folder="/pub/bios"):
        """Puts the image, zipped by `zip`, and an index that names it where the board looks:
        the factory's private index or the public one.

        Returns the ZIP's path.
        """
        index_folder = "AM4/private" if factory else "Z2"
        index_path = self.www / "pub/VELK/mb/idx" / index_folder / f"{model}.idx"
        index_path.parent.mkdir(parents=True, exist_ok=True)
        zip_name = Path(member_name).stem.upper() + ".ZIP"
        index_path.write_bytes(
            f"<version> {version}\n<release-date> {date}\n<path> {folder}/{zip_name}\r\n".encode())
        target = self.www / folder.strip("/") / zip_name
        target.parent.mkdir(parents=True, exist_ok=True)
        work = self.folder / "zip-work"
        work.mkdir(exist_ok=True)
        (work / member_name).write_bytes(image)
        target.unlink(missing_ok=True)
        subprocess.run(["zip", "-q", "-X", "-9", str(target), member_name], cwd=work, check=True)
        (work / member_name).unlink()
        return target


def rename_member(path, old, new):
    """Gives the first member of a ZIP another name of the same length, in both of its headers."""
    assert len(old) == len(new)
    data = path.read_bytes()
    assert data.count(old.encode()) == 2
    path.write_bytes(data.replace(old.encode(), new.encode()))
    with zipfile.ZipFile(path) as archive:
        assert archive.namelist() == [new]


def damage_crc(path):
    """Flips a bit of the CRC-32 in the ZIP's local header, where the board reads it."""
    data = bytearray(path.read_bytes())
    data[14] ^= 1
    path.write_bytes(bytes(data))
