"""The four karate frames: pixel art of one fighter in a dojo, built from the poses in karate.txt.

The show draws them unsmoothed at twice their size, one over another, so each frame is a whole panel:
frames 2 to 4 must cover frame 1 completely where they overlap it.
"""
import os

import numpy as np
from PIL import Image

from common import ASSETS, PALETTE, fatal

GRID_W, GRID_H = 90, 80
CELL = 4
FLOOR_Y = 58

# Which palette colour each limb of the fighter wears; limbs further from the viewer are shaded.
LIMB_COLOURS = {
    "rear_leg": "grey",
    "rear_arm": "grey",
    "torso": "white",
    "front_leg": "white",
    "front_arm": "white",
    "head": "tan",
}
DRAW_ORDER = ("rear_leg", "rear_arm", "torso", "front_leg", "front_arm", "head")


def load_poses():
    path = os.path.join(ASSETS, "karate.txt")
    poses = {}
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            try:
                frame, part, thickness = int(parts[0]), parts[1], float(parts[2])
                joints = [tuple(float(v) for v in p.split(",")) for p in parts[3:]]
            except (ValueError, IndexError):
                fatal("%s:%d: expected frame, part, thickness and x,y joints" % (path, number))
            if part not in LIMB_COLOURS or not joints or any(len(j) != 2 for j in joints):
                fatal("%s:%d: unknown part or malformed joint" % (path, number))
            poses.setdefault(frame, {})[part] = (thickness, joints)
    for frame in (1, 2, 3, 4):
        if set(poses.get(frame, {})) != set(LIMB_COLOURS):
            fatal("%s: frame %d does not name every part" % (path, frame))
    return poses


def _distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    if length2 == 0:
        return np.hypot(px - ax, py - ay)
    t = np.clip(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0)
    return np.hypot(px - (ax + t * dx), py - (ay + t * dy))


def dojo():
    """The room behind the fighter, as a grid of palette names."""
    grid = np.full((GRID_H, GRID_W), "tan", dtype=object)
    for x in range(0, GRID_W, 11):
        grid[:FLOOR_Y, x] = "brown"
    grid[6:9, :] = "brown"
    grid[FLOOR_Y - 2:FLOOR_Y, :] = "brown"
    # a hanging scroll with a red sun on the right wall
    grid[12:44, 68:82] = "cream"
    grid[11, 66:84] = "brown"
    grid[44, 66:84] = "brown"
    y, x = np.mgrid[0:GRID_H, 0:GRID_W]
    grid[((x - 74.5) ** 2 + (y - 22.5) ** 2) <= 16] = "red"
    for k in range(4):
        grid[30 + k * 3, 71:79 - (k % 2) * 3] = "ink"
    # mats on the floor
    grid[FLOOR_Y:, :] = "lime"
    for x in range(0, GRID_W, 22):
        grid[FLOOR_Y:, x] = "green"
    grid[68, :] = "green"
    return grid


def fighter(grid, pose):
    """Draws the fighter into the grid: limbs as thick strokes, belt, headband, then an ink outline."""
    y, x = np.mgrid[0:GRID_H, 0:GRID_W] + 0.5
    body = np.zeros((GRID_H, GRID_W), bool)
    # shadow on the mat
    hip_x = pose["torso"][1][-1][0]
    grid[(((x - hip_x - 3) / 16) ** 2 + ((y - 61.5) / 2.2) ** 2) <= 1] = "green"
    for part in DRAW_ORDER:
        thickness, joints = pose[part]
        if len(joints) == 1:
            mask = np.hypot(x - joints[0][0], y - joints[0][1]) <= thickness
        else:
            mask = np.zeros_like(body)
            for a, b in zip(joints, joints[1:]):
                mask |= _distance(x, y, a, b) <= thickness
        colour = LIMB_COLOURS[part]
        grid[mask] = colour
        body |= mask
        if part.endswith("arm"):
            fist = joints[-1]
            grid[np.hypot(x - fist[0], y - fist[1]) <= 2.4] = "tan"
        if part.endswith("leg"):
            foot = joints[-1]
            grid[np.hypot(x - foot[0], y - foot[1]) <= 2.2] = "tan"
        if part == "head":
            hx, hy = joints[0]
            r = thickness
            grid[mask & (y < hy - r * 0.25)] = "ink"  # hair
            grid[mask & (np.abs(y - (hy - r * 0.2)) < 0.9)] = "red"  # headband
            grid[int(hy), int(hx + r * 0.45)] = "ink"  # eye
    # black belt where the torso meets the hips, with its ends trailing back
    top, hip = pose["torso"][1][0], pose["torso"][1][-1]
    bx = hip[0] + (top[0] - hip[0]) * 0.12
    by = hip[1] + (top[1] - hip[1]) * 0.12
    belt = (np.abs(y - by) < 1.0) & (np.abs(x - bx) < 5.0) & body
    grid[belt] = "ink"
    grid[int(by) + 1:int(by) + 4, int(bx) - 6] = "ink"
    grid[int(by) + 1:int(by) + 3, int(bx) - 5] = "ink"
    # ink outline around the whole figure
    inked = body.copy()
    inked[int(by) + 1:int(by) + 4, int(bx) - 6:int(bx) - 4] = True
    ring = np.zeros_like(body)
    ring[1:, :] |= inked[:-1, :]
    ring[:-1, :] |= inked[1:, :]
    ring[:, 1:] |= inked[:, :-1]
    ring[:, :-1] |= inked[:, 1:]
    grid[ring & ~inked] = "ink"
    return grid


def frame_picture(number, poses=None):
    poses = poses or load_poses()
    grid = fighter(dojo(), poses[number])
    rgba = np.zeros((GRID_H, GRID_W, 4), np.uint8)
    for name, colour in PALETTE.items():
        rgba[grid == name, :3] = colour
    rgba[:, :, 3] = 255
    # chamfered corners: the panel's four corner pixels are left out
    for cy, cx in ((0, 0), (0, GRID_W - 1), (GRID_H - 1, 0), (GRID_H - 1, GRID_W - 1)):
        rgba[cy, cx] = 0
    # frame of ink around the panel
    rgba[[0, -1], 1:-1, :3] = PALETTE["ink"]
    rgba[1:-1, [0, -1], :3] = PALETTE["ink"]
    big = np.repeat(np.repeat(rgba, CELL, axis=0), CELL, axis=1)
    return Image.fromarray(big, "RGBA")

