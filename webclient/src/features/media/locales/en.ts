const en = {
  crop: {
    hint: 'Drag to position. Use zoom to frame the crop.',
    zoom: 'Zoom',
    apply: 'Apply Crop',
    applying: 'Applying...',
    cancel: 'Cancel',
    preview: 'Crop area: drag or use the arrow keys to move the image',
    loadFailed: 'This image could not be opened.',
  },
};

export type MediaTexts = typeof en;
export default en;
