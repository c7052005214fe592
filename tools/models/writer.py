"""Writes an object in the show's small OBJ/MTL dialect, with a header naming the tool that made it."""

import os

from kit import fail, number

TOOL = "tools/models/make_models.py"

OBJ_KEYWORDS = {"usemtl", "v", "vn", "s", "f"}
MTL_KEYWORDS = {"newmtl", "Kd", "d", "Ks", "Ka"}


def comment(text, keywords):
    line = "# " + text
    if any(token in keywords for token in line.split(" ")):
        fail("comment would be read as data: %r" % line)
    return line


def write_model(model, out_dir):
    obj = [comment("%s: %s" % (model.name, model.title), OBJ_KEYWORDS),
           comment("Made by %s from code; change the tool and run it again." % TOOL, OBJ_KEYWORDS),
           "mtllib %s.mtl" % model.name,
           "o %s" % model.name]
    obj += ["v %s %s %s" % tuple(number(c) for c in p) for p in model.vertices]
    current = None
    for material, indices in model.faces:
        if material is not current:
            obj.append("usemtl " + material.name)
            current = material
        obj.append("f " + " ".join(str(i + 1) for i in indices))
    mtl = [comment("%s: materials, named mat_number_kind_picture" % model.name, MTL_KEYWORDS),
           comment("Made by %s from code; change the tool and run it again." % TOOL, MTL_KEYWORDS)]
    for m in model.materials:
        mtl += ["newmtl " + m.name, "Kd %s %s %s" % tuple("%.3f" % c for c in m.colour), "d %.3f" % m.opacity, ""]
    for ext, lines in ((".obj", obj), (".mtl", mtl)):
        with open(os.path.join(out_dir, model.name + ext), "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(lines).rstrip("\n") + "\n")
