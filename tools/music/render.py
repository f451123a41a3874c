#!/usr/bin/env python3
"""Renders the compositions of tracks.py to assets/audio/music/<track>.ogg through FluidSynth.

Each track is played once with a few bars of silence after it, and that tail (the reverb and
the held notes of the last bar) is mixed back onto the start, as it sounds when the track loops:
the file then loops without a seam. The tracks are
brought to the same loudness (mono, as the game mixes every clip down to one channel) with their
peaks kept below full scale; the levels, length and the step at the loop seam are printed.

Run: python3 tools/music/render.py [TRACK ...]   (needs fluidsynth, fluid-soundfont-gm, oggenc)
"""
import array
import math
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent))
import audiofile  # noqa: E402
import tracks  # noqa: E402

RATE = 44100
SOUNDFONT = pathlib.Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
OUT = audiofile.ROOT / "assets" / "audio" / "music"
TARGET_RMS_DB = -19.0
PEAK_CEILING_DB = -1.0
QUALITY = 0


def synthesize(song, loop_beats, folder):
    mid = folder / "song.mid"
    raw = folder / "song.raw"
    song.write(mid, loop_beats=loop_beats)
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-g", "0.5", "-r", str(RATE), "-T", "raw", "-O", "float",
                    "-o", "synth.reverb.active=1", "-o", "synth.chorus.active=1",
                    "-F", str(raw), str(SOUNDFONT), str(mid)], check=True, stdout=subprocess.DEVNULL)
    stereo = array.array("f")
    stereo.frombytes(raw.read_bytes())
    if sys.byteorder == "big":
        stereo.byteswap()
    return [(stereo[i] + stereo[i + 1]) * 0.5 for i in range(0, len(stereo) - 1, 2)]


def render(name):
    song, loop_beats = tracks.TRACKS[name]()
    with tempfile.TemporaryDirectory() as tmp:
        mono = synthesize(song, loop_beats, pathlib.Path(tmp))
    loop = round(loop_beats * song.beat_seconds() * RATE)
    if len(mono) < loop:
        raise RuntimeError(f"{name}: rendered {len(mono)} samples, fewer than the {loop} of one pass")
    samples = mono[:loop]
    for i, v in enumerate(mono[loop:]):
        samples[i % loop] += v
    peak, rms = audiofile.levels(samples)
    gain_db = min(TARGET_RMS_DB - rms, PEAK_CEILING_DB - peak)
    gain = 10 ** (gain_db / 20)
    samples = [v * gain for v in samples]
    peak, rms = audiofile.levels(samples)
    # The seam: the step from the last sample back to the first, against the track's usual step.
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(0, len(samples) - 1, 7))
    seam = abs(samples[0] - samples[-1])
    audiofile.write_ogg(OUT / f"{name}.ogg", samples, RATE, QUALITY)
    size = (OUT / f"{name}.ogg").stat().st_size
    print(f"{name}: {len(samples) / RATE:.1f} s, peak {peak:.1f} dBFS, rms {rms:.1f} dBFS, "
          f"seam step {seam:.4f} (99th percentile step {steps[int(len(steps) * 0.99)]:.4f}), "
          f"{size / 1024:.0f} KiB")


def main():
    names = sys.argv[1:] or list(tracks.TRACKS)
    for name in names:
        if name not in tracks.TRACKS:
            print(f"no track '{name}'; tracks: {', '.join(tracks.TRACKS)}", file=sys.stderr)
            return 1
    for name in names:
        render(name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
