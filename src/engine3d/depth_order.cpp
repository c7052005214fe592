/*
 * Prepares a model's faces for drawing each frame, in three steps. It first averages each face's
 * rotated vertices into a centroid. It then bubble-sorts faces, normal records and centroids
 * together by centroid z. Last, it marks visibility by face kind from the projected screen points.
 * All three tables count faces from 1, so face_centroids must run before sort_faces, which reads
 * centroids at the same index as the face.
 */
#include "engine3d/depth_order.h"

#include <utility>

void face_centroids(const FaceTable& faces, const PointTable& rotated_points, PointTable& centroids) {
    const int count = faces.count();
    // Faces sit at 1..count; entry 0 of centroids is kept for the count, written after the loop.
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
        // A plain average of the vertices: a triangle at z 1, 2 and 6 gets centroid z 3.
        const float n = static_cast<float>(face.vertex_count);
        centroids[i]  = Point3{x / n, y / n, z / n};
    }
    centroids[0].x = static_cast<float>(count);
}

SortWork sort_faces(FaceTable& faces, FaceTable& normal_faces, PointTable& centroids) {
    SortWork work;
    const int count = faces.count();
    // Zero or one face is already in order, so not even a pass is counted.
    if (count <= 1) {
        return work;
    }
    bool swapped = true;
    while (swapped) {
        swapped = false;
        ++work.passes;
        for (int i = 1; i < count; ++i) {
            // Only a strictly larger z moves up, so faces of equal depth keep the order they came
            // in.
            if (centroids[i + 1].z > centroids[i].z) {
                std::swap(faces.entries[i], faces.entries[i + 1]);
                std::swap(normal_faces.entries[i], normal_faces.entries[i + 1]);
                std::swap(centroids[i], centroids[i + 1]);  // by value: entry i stays with record i
                ++work.swaps;
                swapped = true;
            }
        }
    }
    // passes includes the last pass, which found nothing to swap: tables already in order give 1
    // pass and 0 swaps.
    return work;
}

// For example, p1 (0, 0), p2 (1, 0), p3 (0, 1) gives 1, so a singlesided face with its first
// vertices in that order is hidden.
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
                visible = face.vertex_count >= 3 &&
                                  winding_value(screen_of(projected_points, face.indices[0]),
                                                screen_of(projected_points, face.indices[1]),
                                                screen_of(projected_points, face.indices[2])) < 0.0f
                              ? 1
                              : 0;
                break;
            default:
                continue;  // none, stencil and bigline keep what they were loaded with
        }
        // Both records take the same value, since sort_faces keeps a face and its normal record at
        // one index.
        face.visible            = visible;
        normal_faces[i].visible = visible;
    }
}
