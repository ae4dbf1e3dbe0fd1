"""An HTTP server that serves the index and then breaks off a ZIP half-way.

    faulty_http.py ADDRESS MODE FOLDER

MODE "cut" closes the connection after half of the ZIP's body; "stall" sends that half and then
holds the connection open without another byte. Other files are served whole, on a kept-alive
connection, as nginx would.
"""

import socket
import sys
import threading
import time
from pathlib import Path


def serve(connection, mode, folder):
    with connection:
        buffered = b""
        while True:
            while b"\r\n\r\n" not in buffered:
                data = connection.recv(4096)
                if not data:
                    return
                buffered += data
            head, buffered = buffered.split(b"\r\n\r\n", 1)
            path = head.split(b"\r\n")[0].split(b" ")[1].decode()
            print("asked for", path, flush=True)
            file = folder / path.lstrip("/")
            if not file.is_file():
                connection.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                continue
            body = file.read_bytes()
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                               b"Content-Length: %d\r\n\r\n" % len(body))
            if not path.upper().endswith(".ZIP"):
                connection.sendall(body)
                continue
            connection.sendall(body[:len(body) // 2])
            print(mode, "after", len(body) // 2, "bytes", flush=True)
            if mode == "stall":
                time.sleep(1e6)
            return


def main():
    address, mode, folder = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, 80))
    listener.listen(4)
    print("listening", flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, mode, folder), daemon=True).start()


if __name__ == "__main__":
    main()
