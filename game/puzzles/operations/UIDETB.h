#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/OperationBase.h"

class Window_Bag;

// Paints a hidden picture into view, or wipes a picture away, with the selected item; done once
// the picture's alpha coverage passes the rate.
class UIDETB : public OperationBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    enum class DrawShape { Diamond = 0, Circle = 1 };
    enum class DrawType { Eraser = 0, Draw = 1 };

    DrawShape m_DrawShape = DrawShape::Circle;
    DrawType m_DrawType = DrawType::Eraser;
    int m_BrushScale = 80;  // brush diameter in texture pixels
    float m_CompleteRate = 0.75f;

    engine::Ref<engine::Image> m_Image;
    std::shared_ptr<engine::Texture2D> m_regionTex;  // the picture
    std::shared_ptr<engine::Texture2D> m_nowTex;     // the working texture the image shows
    engine::Ref<engine::RectTransform> m_trans;
    engine::Ref<engine::Canvas> m_canvas;
    bool m_isEnter = false;
    int m_radius = 0;
    int m_sqrtRadius = 0;
    double m_maxAlpha = 0;
    engine::Vector2 m_Ratio;
    engine::Vector2 m_halfSizedelta;
    engine::Vector2 m_startPos, m_endPos;
    engine::Ref<Window_Bag> m_Bag;

    void Init() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Update() override;

    // One dab at a point of the box (centred pivot): the chosen shape or the square.
    void Dab(engine::Vector2 local, bool chosenShape);
    // Working alpha over the picture's alpha; 0 for a picture with no alpha at all.
    double Coverage() const;
    bool IsDone() const;

    static void Reflect(engine::TypeBuilder<UIDETB>& t);

private:
    void Paint(int x, int y);  // the chosen paint function at a pixel (x right, y up)
    void Complete();
    void EndStroke() { m_isEnter = false; }
    bool MapPointer(engine::Vector2 screen, engine::Vector2& local) const;
    bool m_Completed = false;
};
