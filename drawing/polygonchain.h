#pragma once

#include <QPoint>

#include <array>

// The polygon tool's open chain of vertices. The first press of a chain
// fixes its first vertex; every release adds the next one. The list holds
// 50 vertices: a chain that would grow past them goes on as a new chain
// that starts at its last vertex, so the line on the screen stays unbroken
// and nothing is written past the list.
class PolygonChain
{
public:
    static constexpr int capacity = 50;

    // A new chain; the next press gives its first vertex.
    void start() { m_count = 1; }
    void press(QPoint at)
    {
        if (m_count == 1)
            m_vertices[0] = at;
    }
    void add(QPoint vertex)
    {
        if (m_count == capacity) {
            m_vertices[0] = m_vertices[capacity - 1];
            m_count = 1;
        }
        m_vertices[m_count++] = vertex;
    }

    QPoint lastVertex() const { return m_vertices[m_count - 1]; }
    QPoint vertex(int index) const { return m_vertices[index]; }
    // The number of committed vertices (the first one included).
    int count() const { return m_count; }

private:
    std::array<QPoint, capacity> m_vertices{};
    int m_count = 1;
};
