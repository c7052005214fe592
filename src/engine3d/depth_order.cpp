#include "engine3d/depth_order.h"

#include <algorithm>
#include <utility>

void face_centroids(const FaceTable& faces, const PointTable& rotated_points, PointTable& centroids) {
    const int count = faces.count();
    for (int i = 1; i <= count; ++i) {
        const Face& face = faces[i];
        float x          = 0.0f;
        float y          = 0.0f;
        float z          = 0.0f;
        for (int j = 0; j < face.vertex_count; ++j) {
            const Point3& p = rotated_points[face.indices[j]];
            x += p.x;
            y += p.y;
            z += p.z;
        }
        const float n = static_cast<float>(face.vertex_count);
        centroids[i]  = Point3{x / n, y / n, z / n};
    }
    centroids[0].x = static_cast<float>(count);
}

// Each pass carries the nearer face of every pair on towards the end: after a pass, everything past its last
// swap is in its final place, and everything before its first swap is still in order, with only the face that
// came forward to the first swap's place possibly out of order with the one before it. So each pass looks only
// between one place before the previous first swap and one place before the previous last swap: it makes exactly
// the swaps a full pass from the first face would, and the passes are counted as if they were full.
SortWork sort_faces(FaceTable& faces, FaceTable& normal_faces, PointTable& centroids) {
    SortWork work;
    const int count = faces.count();
    if (count <= 1) {
        return work;
    }
    Face** face_refs   = faces.entries;
    Face** normal_refs = normal_faces.entries;
    Point3** depth     = centroids.entries;
    int first          = 1;
    int last           = count - 1;
    for (;;) {
        ++work.passes;
        int first_swap = 0;
        int last_swap  = 0;
        float carried  = depth[first]->z;  // depth of the face now at position i
        for (int i = first; i <= last; ++i) {
            Point3& here = *depth[i];
            Point3& next = *depth[i + 1];
            if (next.z > carried) {
                std::swap(face_refs[i], face_refs[i + 1]);
                std::swap(normal_refs[i], normal_refs[i + 1]);
                std::swap(here, next);  // by value: entry i stays with record i
                ++work.swaps;
                first_swap = first_swap == 0 ? i : first_swap;
                last_swap  = i;
            } else {
                carried = next.z;
            }
        }
        if (last_swap == 0) {
            return work;
        }
        first = std::max(1, first_swap - 1);
        last  = last_swap - 1;
        if (last < first) {
            ++work.passes;  // the pass that would find nothing left to swap
            return work;
        }
    }
}

float winding_value(ScreenPoint p1, ScreenPoint p2, ScreenPoint p3) {
    // Summed left to right in this order, each product rounded to float.
    return ((((p3.y * p2.x + p3.x * p1.y) + p2.y * p1.x) - p2.x * p1.y) - p3.x * p2.y) - p3.y * p1.x;
}

namespace {

ScreenPoint screen_of(const PointTable& projected_points, int index) {
    const Point3& p = projected_points[index];
    return ScreenPoint{p.x, p.y};
}

}  // namespace

void mark_visible_faces(FaceTable& faces, FaceTable& normal_faces, const PointTable& projected_points) {
    const int count = faces.count();
    for (int i = 1; i <= count; ++i) {
        Face& face = faces[i];
        int visible;
        switch (face.kind) {
            case FaceKind::doublesided:
            case FaceKind::line:
            case FaceKind::bob:
            case FaceKind::singlebob:
                visible = 1;
                break;
            case FaceKind::singlesided:
                // A front face needs three vertices to have a side at all.
                visible = face.vertex_count >= 3 && winding_value(screen_of(projected_points, face.indices[0]),
                                                                  screen_of(projected_points, face.indices[1]),
                                                                  screen_of(projected_points, face.indices[2])) < 0.0f
                              ? 1
                              : 0;
                break;
            default:
                continue;  // none, stencil and bigline keep what they were loaded with
        }
        face.visible            = visible;
        normal_faces[i].visible = visible;
    }
}
