"""Sample buffers to WAV and Ogg Vorbis files, and the level measures the sound tools print.

Samples are lists of floats in -1..1, one channel. Ogg files get a serial number derived from
their path inside the repository, so a rerun writes the same bytes.
"""
import array
import hashlib
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent


def write_wav(path, samples, rate, channels=1):
    """16-bit PCM; samples interleaved when there are several channels."""
    pcm = array.array("h", (int(round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """(channels as lists of floats, rate)."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        channels, rate = w.getnchannels(), w.getframerate()
        pcm = array.array("h")
        pcm.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        pcm.byteswap()
    return [[v / 32768.0 for v in pcm[c::channels]] for c in range(channels)], rate


def serial_for(path):
    """A stable Ogg stream serial for a file, from its place in the repository."""
    rel = pathlib.Path(path).resolve().relative_to(ROOT).as_posix()
    return int.from_bytes(hashlib.sha256(rel.encode()).digest()[:4], "big") & 0x7FFFFFFF


def write_ogg(path, samples, rate, quality):
    """Encodes one channel with oggenc at the given quality (-1..10)."""
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = pathlib.Path(tmp) / "clip.wav"
        write_wav(wav, samples, rate)
        out = pathlib.Path(tmp) / "clip.ogg"
        subprocess.run(["oggenc", "-Q", "--serial", str(serial_for(path)), "-q", str(quality),
                        "-o", str(out), str(wav)], check=True)
        os.replace(out, path)


def levels(samples):
    """(peak, rms) in dBFS."""
    peak = max((abs(s) for s in samples), default=0.0)
    rms = math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))
    db = lambda v: 20 * math.log10(v) if v > 0 else -math.inf
    return db(peak), db(rms)
