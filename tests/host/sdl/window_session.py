#!/usr/bin/python3
"""Plays the game in its real window under Xvfb, as a player with a mouse and keys does.

Clicks go to pixel positions worked out from cells; after each step a screenshot of the window
is compared, cell by cell, with the text mode's image of the frame that the program wrote to
QUORVEL_WINDOW_FRAME_FILE. Each run has an X server (and a window manager) of its own, on a
display number that Xvfb picks.

Usage: window_session.py RUN PROGRAM WINDOW_CHECK POINTER_CHECK X_ERROR_CHECK, RUN one of scale1,
scale2, fullscreen, breaks, locks, no-display, library-messages, x-errors.
Exit status 0 on success, 1 on a failure, 77 when Xvfb is not installed.
"""

import os
import re
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
PATIENCE = 20.0  # seconds for any one thing to happen
CELL_WIDTH = 9
CELL_HEIGHT = 16
IMAGE_WIDTH = 720
IMAGE_HEIGHT = 400
POINTER_CELL = "40F7"  # code 64, bright white on light grey
NO_DISPLAY = ("quorvel: no display for the window: DISPLAY and WAYLAND_DISPLAY name no desktop "
              "that can be reached\n")
NO_MOUSE = "Mousedriver not installed.\n"
NO_INPUT_TERMINAL = "quorvel: standard input is not a terminal; run it in a terminal"

# Where to click each button: a cell inside it.
BUTTONS = {
    "a": (4, 6), "b": (7, 6), "c": (10, 6), "d": (13, 6),
    "exit": (22, 75), "next": (22, 7), "jump": (22, 65), "beep": (16, 75), "copy": (22, 55),
}


class Failure(Exception):
    pass


def wait_for(condition, what, patience=PATIENCE):
    """Polls `condition` until it gives something true, for at most `patience` seconds. `what`
    names the awaited thing, or is a function that says it then, with the state at that time."""
    deadline = time.monotonic() + patience
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + (what() if callable(what) else what))
        time.sleep(0.02)


def run(*command, env=None, check=True):
    try:
        done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        raise Failure(" ".join(command) + " did not end") from None
    if check and done.returncode != 0:
        raise Failure(" ".join(command) + " failed: " + done.stderr.strip())
    return done


class Desktop:
    """Xvfb with openbox, on a free display."""

    def __init__(self, width, height, folder):
        self.width, self.height = width, height
        reader, writer = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        number = b""
        deadline = time.monotonic() + PATIENCE
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise Failure("Xvfb did not start")
            if select.select([reader], [], [], 0.1)[0]:
                chunk = os.read(reader, 16)
                if not chunk:
                    raise Failure("Xvfb did not name its display")
                number += chunk
        os.close(reader)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), HOME=folder,
                        XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_CACHE_HOME=os.path.join(folder, "cache"),
                        XDG_DATA_HOME=os.path.join(folder, "data"),
                        XDG_STATE_HOME=os.path.join(folder, "state"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: run("wmctrl", "-m", env=self.env, check=False).returncode == 0,
                 "the window manager")

    def close(self):
        for process in (self.manager, self.server):
            process.terminate()
            try:
                process.wait(timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def with_leak_suppressions(env):
    """A copy of `env` for the sanitizer build: a leak in the system's D-Bus library, which SDL's
    video brings up, is not the game's."""
    env = dict(env)
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "lsan_suppressions.txt")
    env["LSAN_OPTIONS"] = ":".join(
        filter(None, [env.get("LSAN_OPTIONS"), "suppressions=" + suppressions,
                      "print_suppressions=0"]))
    return env


class Tools:
    """The program under test and the test's own tools."""

    def __init__(self, program, window_check, pointer_check, x_error_check):
        self.program, self.window_check, self.pointer_check = program, window_check, pointer_check
        self.x_error_check = x_error_check


class Game:
    """The program in its window, seen through its frame file and screenshots."""

    def __init__(self, desktop, tools, folder, name, arguments=(), environment=None):
        self.desktop, self.tools, self.folder, self.name = desktop, tools, folder, name
        self.frame_file = os.path.join(folder, name + "-frame.txt")
        self.printer = os.path.join(folder, name + "-printer.prn")
        self.wav = os.path.join(folder, name + ".wav")
        env = with_leak_suppressions(dict(desktop.env, QUORVEL_WINDOW_FRAME_FILE=self.frame_file,
                                          **(environment or {})))
        # No terminal: "auto" must choose the window by itself.
        self.process = subprocess.Popen(
            [tools.program, "--printer", self.printer, "--sound", "wav:" + self.wav,
             "--drive-c", os.path.join(folder, "c"), *arguments],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(folder, name + "-stderr.txt"), "w"))
        self.window = wait_for(self.find_window, "the window")
        self.wait_focus()
        self.shots = 0

    def find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with status {self.process.returncode}")
        # This process's window: an earlier run's may not be gone yet.
        found = run("xdotool", "search", "--pid", str(self.process.pid), "--name", "^Quorvel$",
                    env=self.desktop.env, check=False).stdout.split()
        return hex(int(found[0])) if found else None

    def size(self):
        self.alive()
        info = run("xwininfo", "-id", self.window, env=self.desktop.env).stdout
        return (int(re.search(r"Width: (\d+)", info).group(1)),
                int(re.search(r"Height: (\d+)", info).group(1)))

    def cells(self):
        """The 25 rows of the last frame, each a list of 80 cells of four hex digits."""
        try:
            with open(self.frame_file) as frame:
                lines = frame.read().splitlines()
        except FileNotFoundError:
            return None
        rows = [line for line in lines if len(line) == 320]
        return [[row[at:at + 4] for at in range(0, 320, 4)] for row in rows]

    def screen(self):
        """The rows of the last frame as text."""
        cells = self.cells()
        if not cells:
            return [""] * 25
        return [bytes(int(cell[:2], 16) for cell in row).decode("cp437") for row in cells]

    def shows(self, text):
        return any(text in row for row in self.screen())

    def wait_shows(self, text):
        wait_for(lambda: self.shows(text), lambda: repr(text) + " on the screen:\n" + self.dump())

    def dump(self):
        return "\n".join(self.screen())

    def question_number(self):
        match = re.match(r"\s*(\d+)\.", self.screen()[0])
        return int(match.group(1)) if match else None

    def scale_and_offset(self):
        width, height = self.size()
        scale = max(1, min(width // IMAGE_WIDTH, height // IMAGE_HEIGHT))
        return scale, (width - IMAGE_WIDTH * scale) // 2, (height - IMAGE_HEIGHT * scale) // 2

    def pointer_shown(self):
        """Whether the desktop's pointer shows where the mouse is."""
        return run(self.tools.pointer_check, env=self.desktop.env).stdout.strip() == "shown"

    def move_to(self, x, y):
        run("xdotool", "mousemove", "--window", self.window, str(x), str(y), env=self.desktop.env)

    def point_at(self, row, column):
        scale, left, top = self.scale_and_offset()
        x = left + ((column - 1) * CELL_WIDTH + CELL_WIDTH // 2) * scale
        y = top + ((row - 1) * CELL_HEIGHT + CELL_HEIGHT // 2) * scale
        self.move_to(x, y)
        wait_for(lambda: (self.cells() or [[""] * 80] * 25)[row - 1][column - 1] == POINTER_CELL,
                 f"the pointer in row {row}, column {column}")

    def click(self, button):
        self.point_at(*BUTTONS[button])
        run("xdotool", "click", "1", env=self.desktop.env)

    def focused(self):
        return run("xdotool", "getwindowfocus", env=self.desktop.env,
                   check=False).stdout.strip() == str(int(self.window, 16))

    def wait_focus(self):
        """Keys go where the focus is: they must find the window. A window manager may not yet
        have taken an activation that came while it was busy, so it is asked again."""
        def focus():
            if not self.focused():
                run("xdotool", "windowactivate", self.window, env=self.desktop.env, check=False)
                run("xdotool", "windowfocus", self.window, env=self.desktop.env, check=False)
            return self.focused()
        wait_for(focus, lambda: "the window to have the keyboard's focus, which is on " + run(
            "xdotool", "getwindowfocus", env=self.desktop.env, check=False).stdout.strip())

    def keys(self, *names):
        self.wait_focus()
        run("xdotool", "key", *names, env=self.desktop.env)

    def type(self, text):
        self.wait_focus()
        run("xdotool", "type", "--delay", "30", text, env=self.desktop.env)

    def expect_scale(self, scale):
        got = self.scale_and_offset()[0]
        if got != scale:
            raise Failure(f"the window shows scale {got}, not {scale}")

    def compare(self, label):
        """The window must show exactly the text mode's image of the last frame."""
        scale = self.scale_and_offset()[0]
        shot = os.path.join(self.folder, f"{self.name}-{self.shots:02d}-{label}.ppm")
        self.shots += 1
        result = None

        def matches():
            nonlocal result
            run("/usr/bin/import", "-window", self.window, "-depth", "8", "ppm:" + shot,
                env=self.desktop.env)
            result = run(self.tools.window_check, self.frame_file, shot, str(scale), check=False)
            return result.returncode == 0

        try:
            wait_for(matches, "the window to show the frame")
        except Failure:
            raise Failure(f"{label}: the window differs from the frame at scale {scale}:\n"
                          + result.stdout + result.stderr + self.dump()) from None

    def wait_end(self):
        try:
            return self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end:\n" + self.dump()) from None

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with status {self.process.returncode}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def size_of(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def start_quiz(game):
    game.wait_shows("Use the mouse for all commands.")
    game.compare("introduction")
    game.click("next")
    wait_question(game, 1)
    game.compare("question-1")


def break_keys_are_swallowed(game):
    """The nine trapped combinations, with the lock keys as they name them."""
    for keys in (["ctrl+Pause"], ["Num_Lock", "ctrl+c", "ctrl+Pause"],
                 ["Caps_Lock", "ctrl+c", "ctrl+Pause"], ["Num_Lock", "ctrl+c", "ctrl+Pause",
                                                         "ctrl+Scroll_Lock"],
                 ["Caps_Lock", "ctrl+Scroll_Lock"]):
        game.keys(*keys)
        # Input is taken in order: once the pointer has moved, the keys before it were seen.
        game.point_at(2, 40)
        game.point_at(2, 41)
        game.alive()
    if game.question_number() != 1:
        raise Failure("a trapped key changed the screen:\n" + game.dump())


def verdict_shown(game):
    return game.shows("C O R R E C T") or game.shows("W R O N G")


def wait_question(game, number):
    """The question loop of that question: the question on the screen, no verdict yet."""
    wait_for(lambda: game.question_number() == number and not verdict_shown(game),
             lambda: f"question {number}:\n" + game.dump())


def answer(game, letter):
    if verdict_shown(game):
        raise Failure("answering with a verdict on the screen")
    game.click(letter)
    wait_for(lambda: verdict_shown(game), lambda: "the verdict:\n" + game.dump())
    right = game.shows("C O R R E C T")
    shown = game.screen()[16][8]
    return right, shown


def jump_to(game, number):
    game.click("jump")
    game.wait_shows("Jump to which question number")
    game.type(str(number))
    game.keys("Return")
    wait_question(game, number)


def right_wrong_beep_copy(game):
    right, letter = answer(game, "a")
    game.compare("first-answer")
    jump_to(game, 1)
    game.compare("jumped-to-1")
    other = letter if not right else "b"
    right_again, _ = answer(game, other)
    if right_again == right:
        raise Failure("wanted one right and one wrong answer to question 1")
    game.compare("second-answer")

    sound_before = size_of(game.wav)
    game.click("beep")
    game.wait_shows("Sound off")
    wait_for(lambda: size_of(game.wav) > sound_before, "the bells of the sound switch")
    game.compare("sound-off")

    game.click("copy")
    wait_for(lambda: size_of(game.printer) > 0, "the screen copy at the printer")
    with open(game.printer, "rb") as printed:
        copy = printed.read().decode("cp437")
    if game.screen()[0].strip() not in copy:
        raise Failure("the printed copy lacks the question:\n" + copy)


def play_to_the_end(game):
    """From a question loop, answers each question and goes on, up to the closing screen."""
    answered = 0
    while True:
        # Two questions may have the same number: the question's text tells them apart.
        question = game.screen()[0]
        answer(game, "abcd"[answered % 4])
        answered += 1
        game.click("next")
        wait_for(lambda: game.shows("Finished at last") or (
            game.question_number() and game.screen()[0] != question and not verdict_shown(game)),
            lambda: "the question after " + question.strip() + ":\n" + game.dump())
        if game.shows("Finished at last"):
            return answered


def exit_game(game):
    game.click("exit")
    status = game.wait_end()
    if status != 0:
        raise Failure(f"exit ended the program with status {status}")


def finish(game):
    game.compare("closing")
    exit_game(game)


def whole_game(desktop, tools, folder):
    game = Game(desktop, tools, folder, "whole", ["--display", "window"])
    try:
        game.expect_scale(1)
        start_quiz(game)
        break_keys_are_swallowed(game)
        right_wrong_beep_copy(game)
        game.click("next")
        wait_question(game, 2)
        answered = play_to_the_end(game)
        game.wait_shows("Your IQ rating is ")
        if answered < 80:
            raise Failure(f"only {answered} questions were played")
        finish(game)
    finally:
        game.stop()


def short_game(game):
    start_quiz(game)
    break_keys_are_swallowed(game)
    right_wrong_beep_copy(game)
    jump_to(game, 87)
    play_to_the_end(game)
    game.wait_shows("You have not answered enough questions for an IQ rating!")


def scale2(desktop, tools, folder):
    game = Game(desktop, tools, folder, "scale2")
    try:
        game.expect_scale(2)
        short_game(game)
        finish(game)
    finally:
        game.stop()


def fullscreen(desktop, tools, folder):
    game = Game(desktop, tools, folder, "fullscreen")
    try:
        window_size = game.size()
        game.wait_shows("Use the mouse for all commands.")
        game.keys("F11")
        wait_for(lambda: game.size() == (desktop.width, desktop.height), "full screen")
        game.expect_scale(2)
        # Over the screen the game's own pointer stands for the mouse; over the bars, the desktop's.
        game.point_at(12, 40)
        wait_for(lambda: not game.pointer_shown(), "the desktop's pointer hidden over the screen")
        game.move_to(desktop.width // 2, 50)
        wait_for(game.pointer_shown, "the desktop's pointer over the black bars")
        short_game(game)
        game.keys("alt+Return")
        wait_for(lambda: game.size() == window_size, "the window back from full screen")
        finish(game)
    finally:
        game.stop()


def breaks(desktop, tools, folder):
    """Before the traps are on, and for the combinations no trap names, the program ends."""
    for name, on_question, keys, status, arguments in (
            ("ctrl-c-introduction", False, ["ctrl+c"], 130, []),
            ("ctrl-break-introduction", False, ["ctrl+Pause"], 130, []),
            ("ctrl-c-question", True, ["ctrl+c"], 130, []),
            ("ctrl-scroll-lock-num-lock", True, ["Num_Lock", "ctrl+Scroll_Lock"], 130, []),
            ("close-box", True, None, 0, []),
            ("close-box-4-3", False, None, 0, ["--aspect", "4:3"])):
        game = Game(desktop, tools, folder, name, arguments)
        try:
            if on_question:
                start_quiz(game)
            else:
                game.wait_shows("Use the mouse for all commands.")
            if arguments == ["--aspect", "4:3"] and game.size() != (720, 540):
                raise Failure(f"the 4:3 window is {game.size()}, not 720x540")
            if keys:
                game.keys(*keys)
            else:
                run("wmctrl", "-c", "Quorvel", env=desktop.env)
            got = game.wait_end()
            if got != status:
                raise Failure(f"{name}: the program ended with status {got}, not {status}")
            if keys and "Num_Lock" in keys:
                # Back off for the next run; the lock is the X server's, the window is gone.
                run("xdotool", "key", "Num_Lock", env=desktop.env)
        finally:
            game.stop()


def locks(desktop, tools, folder):
    """A lock key changes its lock and queues no key: the Escape typed after it is the key that
    the next question's test reads, and ends the game there."""
    for name, keys in (
            # With the lock on, Ctrl+C is one of the trapped combinations: swallowed.
            ("caps-lock", ["Caps_Lock", "ctrl+c", "Caps_Lock", "Escape"]),
            ("num-lock", ["Num_Lock", "ctrl+c", "Num_Lock", "Escape"]),
            ("scroll-lock", ["Scroll_Lock", "Scroll_Lock", "Escape"])):
        game = Game(desktop, tools, folder, name)
        try:
            start_quiz(game)
            game.keys(*keys)
            answer(game, "a")
            game.click("next")
            wait_for(lambda: game.process.poll() is not None or game.question_number() != 1,
                     lambda: f"{name}: the end of the game:\n" + game.dump())
            if game.process.poll() is None:
                raise Failure(f"{name}: the next question came, the Escape still waiting:\n"
                              + game.dump())
            if game.process.returncode != 0:
                raise Failure(f"{name}: the program ended with status {game.process.returncode}")
        finally:
            game.stop()


def dead_display():
    """A display number of this machine where no X server listens, far above those Xvfb picks."""
    for number in range(5800, 6000):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        for family, address in ((socket.AF_UNIX, f"\0/tmp/.X11-unix/X{number}"),
                                (socket.AF_INET, ("127.0.0.1", 6000 + number))):
            with socket.socket(family, socket.SOCK_STREAM) as probe:
                if probe.connect_ex(address) == 0:
                    break
        else:
            return f":{number}"
    raise Failure("no display number is free")


def log_text(folder):
    """What went to the program's log, with the desktop's XDG_STATE_HOME."""
    path = os.path.join(folder, "state", "quorvel", "quorvel.log")
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as log:
        return log.read()


def no_display(desktop, tools, folder):
    """With no desktop that answers, the window is not opened in vain: --display window ends at
    once with status 1 and its reason, and "auto" off a terminal plays in the terminal, which has
    no mouse there, without offering the window. The terminal offers it where the desktop is."""
    dead = dead_display()
    unset = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_RUNTIME_DIR": None}
    window = ["--display", "window"]
    for name, changes, arguments, status, stdout, stderr in (
            ("window-unset", unset, window + ["--sound", "none"], 1, "", NO_DISPLAY),
            ("window-dead", {"DISPLAY": dead}, window + ["--sound", "none"], 1, "", NO_DISPLAY),
            ("window-dead-sound-card", {"DISPLAY": dead}, window, 1, "", NO_DISPLAY),
            ("auto-unset", unset, ["--sound", "none"], 0, NO_MOUSE, NO_INPUT_TERMINAL + "\n"),
            ("auto-dead", {"DISPLAY": dead}, ["--sound", "none"], 0, NO_MOUSE,
             NO_INPUT_TERMINAL + "\n"),
            ("terminal-with-desktop", {}, ["--display", "terminal", "--sound", "none"], 0,
             NO_MOUSE, NO_INPUT_TERMINAL + ", or use --display window\n")):
        env = with_leak_suppressions(desktop.env)
        for variable, value in changes.items():
            if value is None:
                env.pop(variable, None)
            else:
                env[variable] = value
        done = run(tools.program, *arguments, env=env, check=False)
        if (done.returncode, done.stdout, done.stderr) != (status, stdout, stderr):
            raise Failure(f"{name}: status {done.returncode}, output {done.stdout!r}, standard "
                          f"error {done.stderr!r}; wanted {status}, {stdout!r}, {stderr!r}")
    # Wayland's client, asked by SDL without a runtime folder, said so in the log.
    if "XDG_RUNTIME_DIR" not in log_text(folder):
        raise Failure("the log lacks what the libraries said:\n" + log_text(folder))


def library_messages(desktop, tools, folder):
    """What the libraries print while the window is up goes to the log, not to the standard error
    the game was started with: here ALSA's complaints about a sound card that is not there."""
    game = Game(desktop, tools, folder, "library-messages", ["--sound", "auto"],
                {"SDL_AUDIODRIVER": "alsa", "ALSA_CARD": "quorvel-no-such-card"})
    try:
        game.wait_shows("Use the mouse for all commands.")
        exit_game(game)
    finally:
        game.stop()
    with open(os.path.join(folder, "library-messages-stderr.txt")) as stderr:
        printed = stderr.read()
    if printed:
        raise Failure("the libraries printed on standard error:\n" + printed)
    if "ALSA lib" not in log_text(folder):
        raise Failure("the log lacks ALSA's messages:\n" + log_text(folder))


def x_errors(desktop, tools, folder):
    """An X error the window's own SDL can cause as it closes does not end the program."""
    done = run(tools.x_error_check, env=with_leak_suppressions(desktop.env), check=False)
    if done.returncode != 0:
        raise Failure(f"x_error_check ended with status {done.returncode}: {done.stderr.strip()}")


RUNS = {
    "scale1": ((1024, 768), whole_game),
    "scale2": ((1920, 1080), scale2),
    "fullscreen": ((1600, 1200), fullscreen),
    "breaks": ((1024, 768), breaks),
    "locks": ((1024, 768), locks),
    "no-display": ((1024, 768), no_display),
    "library-messages": ((1024, 768), library_messages),
    "x-errors": ((1024, 768), x_errors),
}


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in RUNS:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("Xvfb") is None:
        print("Xvfb is not installed: skipped", file=sys.stderr)
        return SKIPPED
    for tool in ("openbox", "wmctrl", "xdotool", "xwininfo"):
        if shutil.which(tool) is None:
            print(f"FAILED: {tool} is not installed (tools/setup.sh lists it)", file=sys.stderr)
            return 1
    (width, height), play = RUNS[sys.argv[1]]
    folder = tempfile.mkdtemp(prefix="quorvel-window-")
    desktop = Desktop(width, height, folder)
    try:
        play(desktop, Tools(*sys.argv[2:6]), folder)
    except Failure as failure:
        print(f"FAILED: {failure}\n(screenshots and files in {folder})", file=sys.stderr)
        return 1
    finally:
        desktop.close()
    shutil.rmtree(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
