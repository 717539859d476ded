#!/usr/bin/env python3
"""The demo's mail server on loopback: implicit TLS, AUTH with the given
accounts and the password read from a file, and every accepted mail kept as
it arrived, one .eml file each, in a folder. Nothing is relayed.

Prints "PORT <n>" once it listens, then serves until it is terminated.
"""

import argparse
import asyncio
import logging
import os
import signal
import ssl
import sys
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Keeper:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = len([n for n in os.listdir(outdir) if n.endswith(".eml")])

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content or envelope.content
        if isinstance(content, str):
            content = content.encode("utf-8", "surrogateescape")
        self.count += 1
        name = "%04d-%s.eml" % (self.count, time.strftime("%Y%m%d-%H%M%S"))
        path = os.path.join(self.outdir, name)
        # Written whole, then renamed: a reader never sees half a mail.
        with open(path + ".tmp", "wb") as f:
            f.write(content)
        os.replace(path + ".tmp", path)
        print("mail %s to %s" % (name, ", ".join(envelope.rcpt_tos)), flush=True)
        return "250 OK"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--user", action="append", default=[])
    ap.add_argument("--password-file", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    # TLS comes first on every connection, so the warnings about AUTH
    # without STARTTLS do not apply here.
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)

    users = {u.encode() for u in args.user}
    with open(args.password_file, "rb") as f:
        password = f.read().strip()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login in users and auth_data.password == password
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login.decode() if ok else None)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    os.makedirs(args.out, exist_ok=True)
    keeper = Keeper(args.out)

    def factory():
        return SMTP(keeper, hostname="localhost", authenticator=authenticator,
                    auth_required=True, auth_require_tls=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=0, ssl=context))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.add_signal_handler(signal.SIGINT, loop.stop)
    try:
        loop.run_forever()
    finally:
        server.close()
        loop.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
