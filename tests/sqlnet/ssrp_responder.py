"""SQL Server browsers for the network-search tests: answers every request on
UDP port 1434 (the broadcast CLNT_BCAST_EX and FreeTDS's unicast CLNT_UCAST_EX)
with the replies of a scenario. Runs only inside the test's own network
namespace, started there by run_network_search.py.

    ssrp_responder.py SCENARIO READY_FILE

Scenarios: "servers" (two well-formed servers and hostile replies that the
search must drop), "one-server" (one well-formed reply, for FreeTDS's lookup
which reads a single reply).
"""

import socket
import struct
import sys
from pathlib import Path

BROWSER_PORT = 1434
OTHER_PORT = 1435
REQUESTS = (0x02, 0x03)  # CLNT_BCAST_EX, CLNT_UCAST_EX


def record(server, instance, port=1433):
    return f"ServerName;{server};InstanceName;{instance};IsClustered;No;Version;15.0.2000.5;tcp;{port};;"


def reply(text, stated=None):
    data = text.encode("cp1250")
    return bytes([0x05]) + struct.pack("<H", len(data) if stated is None else stated) + data


# What the search must list from the well-formed replies, in the order they come.
GOOD = [
    reply(record("SRVNORVIK", "MSSQLSERVER") + record("SRVNORVIK", "NORVIK", 49170) + record("SRVNORVIK", "SQLEXPRESS", 49171)),
    reply(record("SRVÚČTY", "ÚČTO2026")),
]
HOSTILE = [
    # Malformed: the record has no end mark.
    reply("ServerName;MALFORMED;InstanceName;BROKEN;tcp;1433"),
    # States a shorter text than it carries: the extra record rides behind the stated end.
    reply(record("SRVNORVIK", "NORVIK") + record("OVERSIZED", "SMUGGLED"), stated=len(record("SRVNORVIK", "NORVIK"))),
    # A name far longer than any server name.
    reply(record("X" * 300, "LONGNAME")),
    # A line break inside a name would turn one list entry into two lines.
    reply(record("SRV\r\nFAKE", "NORVIK")),
]
# Well-formed, but from a port other than the browser's: not a browser's reply.
FROM_OTHER_PORT = reply(record("OTHERPORT", "IGNORED"))

SCENARIOS = {
    "servers": (GOOD + HOSTILE, [FROM_OTHER_PORT]),
    "one-server": (GOOD[:1], []),
}


def main(scenario, ready_file):
    replies, other_port_replies = SCENARIOS[scenario]
    browser = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    browser.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    browser.bind(("0.0.0.0", BROWSER_PORT))
    other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other.bind(("0.0.0.0", OTHER_PORT))
    Path(ready_file).write_text("ready\n")
    while True:
        request, peer = browser.recvfrom(4096)
        if not request or request[0] not in REQUESTS:
            continue
        for datagram in other_port_replies:
            other.sendto(datagram, peer)
        for datagram in replies:
            browser.sendto(datagram, peer)


if __name__ == "__main__":
    main(*sys.argv[1:])
