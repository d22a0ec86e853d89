#!/usr/bin/env python3
"""Kills headless bot runs of the game at random moments, over and over, on one data folder.

After each kill the store must open (--print-prefs exits 0), every area bought before must
still be bought, and the saved money must agree with what was paid (the bot's tour of world
1 earns nothing, so currency + stacks + paid into areas is the starting cash). Not part of
CI: it takes a while.

    scripts/kill_loop.py build/clinic [kills] [max_delay_ms] [fresh_every]

With fresh_every N, the folder starts afresh after every N kills, so that kills keep landing
in the part of the game where areas are being paid for.
"""
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STARTING_CASH = 50
# Price of every area in cash, as src/content/Tuning.h sets it.
PRICES = {}


def read_prices():
    import re
    import pathlib
    text = (pathlib.Path(__file__).resolve().parent.parent / "src/content/Tuning.h").read_text()
    for name, count in re.findall(r'\{"(Area_\w+)", \{[^}]*\}, \{\{\{"Cash", (\d+)\}', text):
        PRICES[name] = int(count)


def print_prefs(binary, data):
    out = subprocess.run([binary, "--print-prefs", "--data-dir", data], capture_output=True, text=True)
    if out.returncode != 0:
        return None, out.stderr
    entries = {}
    for line in out.stdout.splitlines():
        key, _, value = line.partition("\t")
        entries[key] = value
    return entries, out.stderr


def as_int(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return None


def main():
    binary = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    max_delay = int(sys.argv[3]) if len(sys.argv) > 3 else 150
    fresh_every = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    read_prices()
    data = tempfile.mkdtemp(prefix="clinic-kill-loop-")
    rng = random.Random(12345)
    bought_before = set()
    failures = 0
    unopenable = 0
    partial_seen = 0
    purchases_seen = 0
    started = time.time()
    for n in range(kills):
        if fresh_every and n and n % fresh_every == 0:
            shutil.rmtree(data, ignore_errors=True)
            data = tempfile.mkdtemp(prefix="clinic-kill-loop-")
            bought_before = set()
        delay = rng.uniform(0, max_delay) / 1000.0
        proc = subprocess.Popen([binary, "--headless", "--autoplay", "--seed", str(rng.randrange(1 << 32)),
                                 "--minutes", "10000", "--data-dir", data],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        entries, err = print_prefs(binary, data)
        if entries is None:
            unopenable += 1
            failures += 1
            print(f"kill {n}: the store does not open: {err.strip()}")
            continue
        bought = set()
        money = as_int(entries.get("Currency_Cash"))
        money = STARTING_CASH if money is None else money
        for key, value in entries.items():
            if key.startswith("World_1Stack_"):
                money += as_int(value) or 0
        for area, price in PRICES.items():
            left = as_int(entries.get(f"World_1{area}Cash"))
            if left is None:
                continue
            money += price - left
            if left == 0:
                bought.add(area)
            elif left < price:
                partial_seen += 1
        lost = bought_before - bought
        if lost:
            failures += 1
            print(f"kill {n} after {delay * 1000:.1f} ms: went unbought: {sorted(lost)}")
        if money != STARTING_CASH:
            failures += 1
            print(f"kill {n} after {delay * 1000:.1f} ms: saved money adds up to {money}, not {STARTING_CASH}")
        purchases_seen += len(bought - bought_before)
        bought_before = bought
    shutil.rmtree(data, ignore_errors=True)
    print(f"{kills} kills in {time.time() - started:.1f} s (delays 0-{max_delay} ms): {failures} failures, "
          f"{unopenable} stores that did not open, {purchases_seen} purchases kept, "
          f"{partial_seen} partly paid areas seen, finally bought: {sorted(bought_before)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
