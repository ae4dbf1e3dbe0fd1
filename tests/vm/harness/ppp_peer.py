"""A scripted access concentrator and PPP peer on a packet socket: it offers the service, opens a
session, asks for PAP or CHAP, checks the account and hands out an address by IPCP.

It keeps what the board sent, so that a test can look at each phase."""

import hashlib
import ipaddress
import os
import select
import struct
import threading

DISCOVERY = 0x8863
SESSION = 0x8864
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
SERVICE_NAME, AC_NAME, HOST_UNIQ, AC_COOKIE = 0x0101, 0x0102, 0x0103, 0x0104
LCP, PAP, CHAP, IPCP = 0xC021, 0xC023, 0xC223, 0x8021
CONFIGURE_REQUEST, CONFIGURE_ACK, CONFIGURE_NAK = 1, 2, 3
TERMINATE_REQUEST, TERMINATE_ACK = 5, 6
ECHO_REQUEST, ECHO_REPLY = 9, 10
AUTHENTICATE_REQUEST, AUTHENTICATE_ACK, AUTHENTICATE_NAK = 1, 2, 3
CHALLENGE, RESPONSE, SUCCESS, FAILURE = 1, 2, 3, 4
MRU, AUTHENTICATION, MAGIC = 1, 3, 5
IP_COMPRESSION, IP_ADDRESS, PRIMARY_DNS, SECONDARY_DNS = 2, 3, 129, 131
CONFIGURE_REJECT = 4
# Van Jacobson compression with 16 slots, which a stock peer asks for first.
VAN_JACOBSON = struct.pack(">HBB", 0x002D, 15, 1)
CHAP_MD5 = 5
PACKET_OUTGOING = 4
POLL = 0.1  # seconds
MRU_VALUE = 1492
SERVICE = b"BIOS"


def mac_bytes(text):
    return bytes.fromhex(text.replace(":", ""))


def tags(payload):
    """(type, value) pairs of a discovery payload."""
    found, offset = [], 0
    while offset + 4 <= len(payload):
        kind, length = struct.unpack_from(">HH", payload, offset)
        found.append((kind, payload[offset + 4:offset + 4 + length]))
        offset += 4 + length
    return found


def options(data):
    found, offset = [], 0
    while offset + 2 <= len(data):
        kind, length = data[offset], data[offset + 1]
        if length < 2:
            break
        found.append((kind, data[offset + 2:offset + length]))
        offset += length
    return found


def option(kind, value):
    return bytes([kind, len(value) + 2]) + value


def packet(code, identifier, data=b""):
    return struct.pack(">BBH", code, identifier, len(data) + 4) + data


def address(text):
    return ipaddress.IPv4Address(text).packed


class ScriptedPeer:
    """Runs on a thread from `start` to `stop`. `authentication` is "pap" or "chap"."""

    def __init__(self, sock, mac, *, authentication, name, password, lose=(),
                 own_address="10.0.0.1", assigned="100.64.1.2",
                 dns=("192.0.2.53", "192.0.2.54")):
        self.sock = sock
        self.mac = mac_bytes(mac)
        self.authentication = authentication
        self.name = name.encode()
        self.password = password.encode()
        # Protocols whose next request from the board is lost on the way, once each.
        self.lose = list(lose)
        self.own_address = address(own_address)
        self.assigned = address(assigned)
        self.dns = [address(server) for server in dns]
        self.events = []  # ("in" or "out", what), in order
        self.ipcp_requests = []  # The board's requests' options, in order.
        self.ipcp_rejects = []  # What the board refused of ours.
        self.authentications = []  # PAP requests or CHAP responses: (accepted, packet bytes)
        self.opened = threading.Event()  # IPCP is open both ways.
        self._sessions = 0
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._reset(None)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._stopping.set()
        self._thread.join()
        self.sock.close()

    def saw(self, what):
        return ("in", what) in self.events

    def count(self, what):
        return self.events.count(("in", what))

    # The state of one session

    def _reset(self, client):
        self.client = client
        self.session_id = 0
        self.cookie = os.urandom(8)
        self._identifier = 0x40
        self._lcp_sent = self._lcp_acked = self._lcp_acking = False
        self._ipcp_acked = self._ipcp_acking = False
        self._challenge = None
        self.opened.clear()

    def _next_identifier(self):
        self._identifier = (self._identifier + 1) & 0xFF
        return self._identifier

    # Frames

    def _serve(self):
        while not self._stopping.is_set():
            readable, _, _ = select.select([self.sock], [], [], POLL)
            if not readable:
                continue
            frame, where = self.sock.recvfrom(2048)
            if where[2] == PACKET_OUTGOING or len(frame) < 20:
                continue
            destination, source = frame[0:6], frame[6:12]
            ether_type, version_type, code, session_id, length = struct.unpack_from(
                ">HBBHH", frame, 12)
            if source == self.mac or destination not in (self.mac, b"\xff" * 6):
                continue
            payload = frame[20:20 + length]
            if ether_type == DISCOVERY:
                self._discovery(source, code, session_id, payload)
            elif ether_type == SESSION and session_id == self.session_id and source == self.client:
                protocol = struct.unpack_from(">H", payload)[0]
                self._ppp(protocol, payload[2:])

    def _send_frame(self, ether_type, code, session_id, payload):
        header = self.client + self.mac + struct.pack(">HBBHH", ether_type, 0x11, code,
                                                      session_id, len(payload))
        self.sock.send(header + payload)

    def _send_discovery(self, code, session_id, found_tags):
        payload = b"".join(struct.pack(">HH", kind, len(value)) + value
                           for kind, value in found_tags)
        self.events.append(("out", {PADO: "PADO", PADS: "PADS", PADT: "PADT"}[code]))
        self._send_frame(DISCOVERY, code, session_id, payload)

    def _send_ppp(self, protocol, data, what):
        self.events.append(("out", what))
        self._send_frame(SESSION, 0, self.session_id, struct.pack(">H", protocol) + data)

    # Discovery

    def _discovery(self, source, code, session_id, payload):
        found = dict(tags(payload))
        if code == PADI:
            self.events.append(("in", "PADI"))
            if found.get(SERVICE_NAME) != SERVICE or HOST_UNIQ not in found:
                return
            self._reset(source)
            self._send_discovery(PADO, 0, [(SERVICE_NAME, SERVICE), (AC_NAME, b"scripted"),
                                           (HOST_UNIQ, found[HOST_UNIQ]), (AC_COOKIE, self.cookie)])
        elif code == PADR:
            self.events.append(("in", "PADR"))
            if source != self.client or found.get(AC_COOKIE) != self.cookie:
                return
            self._sessions += 1
            self.session_id = 0x2A00 + self._sessions
            self._send_discovery(PADS, self.session_id,
                                 [(SERVICE_NAME, SERVICE), (HOST_UNIQ, found.get(HOST_UNIQ, b""))])
        elif code == PADT:
            self.events.append(("in", "PADT"))
            if source == self.client and session_id == self.session_id:
                self.session_id = 0

    # PPP

    def _ppp(self, protocol, data):
        if len(data) < 4:
            return
        code, identifier, length = struct.unpack_from(">BBH", data)
        body = data[4:length]
        # Configure-Request and Authenticate-Request share the code.
        if code == CONFIGURE_REQUEST and protocol in self.lose:
            self.lose.remove(protocol)
            self.events.append(("lost", f"{protocol:04x} request"))
            return
        handler = {LCP: self._lcp, PAP: self._pap, CHAP: self._chap, IPCP: self._ipcp}.get(protocol)
        if handler:
            handler(code, identifier, body, data[:length])
        else:
            self.events.append(("in", f"protocol {protocol:04x}"))

    def _lcp(self, code, identifier, body, whole):
        if code == CONFIGURE_REQUEST:
            self.events.append(("in", "LCP Configure-Request"))
            self._send_ppp(LCP, packet(CONFIGURE_ACK, identifier, body), "LCP Configure-Ack")
            self._lcp_acking = True
            if not self._lcp_sent:
                self._lcp_sent = True
                self._send_ppp(LCP, packet(CONFIGURE_REQUEST, self._next_identifier(),
                                           self._lcp_options()), "LCP Configure-Request")
        elif code == CONFIGURE_ACK:
            self.events.append(("in", "LCP Configure-Ack"))
            self._lcp_acked = True
        elif code == CONFIGURE_NAK:
            self.events.append(("in", "LCP Configure-Nak"))
        elif code == TERMINATE_REQUEST:
            self.events.append(("in", "LCP Terminate-Request"))
            self._send_ppp(LCP, packet(TERMINATE_ACK, identifier), "LCP Terminate-Ack")
            return
        elif code == ECHO_REPLY:
            self.events.append(("in", "LCP Echo-Reply"))
        else:
            self.events.append(("in", f"LCP code {code}"))
        if self._lcp_acked and self._lcp_acking and self.authentication == "chap" \
                and self._challenge is None:
            self._challenge = os.urandom(16)
            self._chap_identifier = self._next_identifier()
            self._send_ppp(CHAP, packet(CHALLENGE, self._chap_identifier,
                                        bytes([len(self._challenge)]) + self._challenge + b"peer"),
                           "CHAP Challenge")

    def _lcp_options(self):
        wanted = struct.pack(">H", PAP) if self.authentication == "pap" else \
            struct.pack(">HB", CHAP, CHAP_MD5)
        return (option(MRU, struct.pack(">H", MRU_VALUE)) + option(AUTHENTICATION, wanted)
                + option(MAGIC, os.urandom(4)))

    def _pap(self, code, identifier, body, whole):
        if code != AUTHENTICATE_REQUEST:
            self.events.append(("in", f"PAP code {code}"))
            return
        self.events.append(("in", "PAP Authenticate-Request"))
        name_length = body[0] if body else 0
        name = body[1:1 + name_length]
        password_length = body[1 + name_length] if len(body) > 1 + name_length else 0
        password = body[2 + name_length:2 + name_length + password_length]
        accepted = (name, password) == (self.name, self.password)
        self._judge(PAP, identifier, whole, accepted,
                    (AUTHENTICATE_ACK, b"\x07welcome", "PAP Authenticate-Ack"),
                    (AUTHENTICATE_NAK, b"\x0cbad password", "PAP Authenticate-Nak"))

    def _chap(self, code, identifier, body, whole):
        if code != RESPONSE:
            self.events.append(("in", f"CHAP code {code}"))
            return
        self.events.append(("in", "CHAP Response"))
        size = body[0] if body else 0
        value, name = body[1:1 + size], body[1 + size:]
        expected = hashlib.md5(bytes([identifier]) + self.password + (self._challenge or b""))
        accepted = identifier == self._chap_identifier and value == expected.digest() \
            and name == self.name
        self._judge(CHAP, identifier, whole, accepted, (SUCCESS, b"welcome", "CHAP Success"),
                    (FAILURE, b"bad secret", "CHAP Failure"))

    def _judge(self, protocol, identifier, whole, accepted, ack, nak):
        """Keeps the verdict on a PAP request or CHAP response and answers it with `ack` or `nak`,
        each (code, message, what); an accepted one goes on to IPCP."""
        self.authentications.append((accepted, whole))
        code, message, what = ack if accepted else nak
        self._send_ppp(protocol, packet(code, identifier, message), what)
        if accepted:
            self._start_ipcp()

    def _start_ipcp(self, compression=True):
        options = option(IP_ADDRESS, self.own_address)
        if compression:
            options = option(IP_COMPRESSION, VAN_JACOBSON) + options
        self._send_ppp(IPCP, packet(CONFIGURE_REQUEST, self._next_identifier(), options),
                       "IPCP Configure-Request")

    def _ipcp(self, code, identifier, body, whole):
        if code == CONFIGURE_REQUEST:
            self.events.append(("in", "IPCP Configure-Request"))
            self.ipcp_requests.append(body)
            wanted = {IP_ADDRESS: self.assigned, PRIMARY_DNS: self.dns[0],
                      SECONDARY_DNS: self.dns[1]}
            asked = options(body)
            if all(value == wanted.get(kind) for kind, value in asked):
                self._send_ppp(IPCP, packet(CONFIGURE_ACK, identifier, body), "IPCP Configure-Ack")
                self._ipcp_acking = True
            else:
                nak = b"".join(option(kind, wanted[kind]) for kind, value in asked
                               if kind in wanted and value != wanted[kind])
                self._send_ppp(IPCP, packet(CONFIGURE_NAK, identifier, nak), "IPCP Configure-Nak")
        elif code == CONFIGURE_ACK:
            self.events.append(("in", "IPCP Configure-Ack"))
            self._ipcp_acked = True
        elif code == CONFIGURE_REJECT:
            self.events.append(("in", "IPCP Configure-Reject"))
            self.ipcp_rejects.append(body)
            self._start_ipcp(compression=False)
        else:
            self.events.append(("in", f"IPCP code {code}"))
        if self._ipcp_acked and self._ipcp_acking:
            self.opened.set()
